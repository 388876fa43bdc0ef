// Fixture for the Qt-free check: a lower-case Qt header must be reported too.
#include <qstring.h>
