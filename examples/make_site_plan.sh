#!/usr/bin/env bash
# Draws site_plan.png: a small picture that looks like a scanned paper site plan (contours,
# roads, a stream, buildings, a title block), to try the plan view's background image with.
# Needs ImageMagick and fonts-ipafont-gothic. Run from this folder.
set -euo pipefail
FONT=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
W=1000
H=780
draw=()
# Contour lines around two hilltops, every fifth one drawn heavier.
for i in $(seq 1 14); do
    rx=$((40 + i * 30)); ry=$((30 + i * 22))
    sw=1; [ $((i % 5)) -eq 0 ] && sw=3
    draw+=(-stroke "#5a4630" -strokewidth $sw -fill none -draw "ellipse 380,330 $rx,$ry 0,360")
done
for i in $(seq 1 8); do
    rx=$((30 + i * 26)); ry=$((24 + i * 20))
    draw+=(-stroke "#5a4630" -strokewidth 1 -fill none -draw "ellipse 760,520 $rx,$ry 0,360")
done
convert -size ${W}x${H} xc:"#f4efe0" \
    "${draw[@]}" \
    -stroke "#3a6ea5" -strokewidth 5 -fill none -draw "path 'M 0,690 C 200,620 420,760 620,700 S 900,620 1000,660'" \
    -stroke "#222222" -strokewidth 14 -fill none -draw "path 'M 60,0 L 110,780'" \
    -stroke "#f4efe0" -strokewidth 10 -fill none -draw "path 'M 60,0 L 110,780'" \
    -stroke "#222222" -strokewidth 12 -fill none -draw "path 'M 0,120 C 300,90 600,160 1000,110'" \
    -stroke "#f4efe0" -strokewidth 8 -fill none -draw "path 'M 0,120 C 300,90 600,160 1000,110'" \
    -stroke "#333333" -strokewidth 2 -fill "#d8d0bc" \
    -draw "rectangle 150,180 210,230" -draw "rectangle 230,170 300,220" -draw "rectangle 860,200 940,260" \
    -draw "rectangle 870,300 930,350" -draw "polygon 640,160 700,150 710,200 650,210" \
    -stroke none -fill "#333333" -font "$FONT" -pointsize 22 -draw "text 692,748 '造成計画平面図  S=1:1000'" \
    -pointsize 14 -draw "text 392,338 '62.0'" -draw "text 770,528 '58.5'" -draw "text 140,250 '管理棟'" \
    -stroke "#333333" -strokewidth 2 -fill none -draw "rectangle 680,710 990,770" \
    -draw "line 950,30 950,90" -draw "line 950,30 940,50" -draw "line 950,30 960,50" \
    -stroke none -fill "#333333" -pointsize 18 -draw "text 944,110 'N'" \
    -attenuate 0.25 +noise Gaussian -blur 0x0.6 -background "#f4efe0" -rotate 0.6 \
    -gravity center -extent ${W}x${H} -colorspace Gray -colors 8 -depth 8 -strip site_plan.png
