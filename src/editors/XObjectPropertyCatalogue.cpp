#include "editors/XObjectPropertyCatalogue.h"

void XObjectPropertyCatalogue::XinitialiseCatalogue()
{
}
