#!/usr/bin/python3
# Makes the raster fixtures of the survey tests with GDAL (Debian's python3-gdal), so that the
# program's reader is checked on files a real tool wrote. Run from this folder:
#   /usr/bin/python3 make_rasters.py
# plane.tif: 50 x 40 pixels of 2 m, top-left corner at E 1000, N 2080 (rows run south),
#   Float32, height at each pixel centre 100 + 0.1 E + 0.05 N, nodata -9999 at column 10,
#   row 5 (centre E 1021, N 2069).
# plane.asc: the same raster written by gdal_translate as an ESRI ASCII grid.
# nogeo.tif: a raster without a geotransform.
# plane.xml: LandXML 1.2 with two TIN surfaces on a 20 m grid over E 1000..1100, N 2000..2080:
#   "旧地盤" the plane less 1 m, "現況" the plane; P text is "northing easting elevation".
import subprocess
from osgeo import gdal
import numpy as np

W, H, P, E0, N0 = 50, 40, 2.0, 1000.0, 2080.0
z = np.zeros((H, W), dtype=np.float32)
for r in range(H):
    for c in range(W):
        e = E0 + (c + 0.5) * P
        n = N0 - (r + 0.5) * P
        z[r, c] = 100 + 0.1 * e + 0.05 * n
z[5, 10] = -9999
drv = gdal.GetDriverByName("GTiff")
ds = drv.Create("plane.tif", W, H, 1, gdal.GDT_Float32)
ds.SetGeoTransform((E0, P, 0, N0, 0, -P))
band = ds.GetRasterBand(1)
band.SetNoDataValue(-9999)
band.WriteArray(z)
ds = None
subprocess.run(["gdal_translate", "-q", "-of", "AAIGrid", "plane.tif", "plane.asc"], check=True)
for extra in ("plane.asc.aux.xml", "plane.prj"):
    subprocess.run(["rm", "-f", extra])
ds = drv.Create("nogeo.tif", 4, 4, 1, gdal.GDT_Float32)
ds.GetRasterBand(1).WriteArray(np.ones((4, 4), dtype=np.float32))
ds = None

pts = [(e, n) for n in range(2000, 2081, 20) for e in range(1000, 1101, 20)]
faces = []
for r in range(4):
    for c in range(5):
        a = r * 6 + c + 1
        faces += [(a, a + 1, a + 7), (a, a + 7, a + 6)]
with open("plane.xml", "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    f.write('<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">\n<Surfaces>\n')
    for name, dz in (("旧地盤", -1.0), ("現況", 0.0)):
        f.write(f'<Surface name="{name}"><Definition surfType="TIN"><Pnts>\n')
        for i, (e, n) in enumerate(pts, 1):
            f.write(f'<P id="{i}">{n:.3f} {e:.3f} {100 + 0.1 * e + 0.05 * n + dz:.3f}</P>\n')
        f.write("</Pnts><Faces>\n")
        for a, b, c in faces:
            f.write(f"<F>{a} {b} {c}</F>\n")
        f.write("</Faces></Definition></Surface>\n")
    f.write("</Surfaces>\n</LandXML>\n")
