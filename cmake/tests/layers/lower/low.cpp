/*
 * Low() is one less than Up(), so 0.
 */
#include "lower/low.h"
#include "upper/up.h"

int Low() {
    return Up() - 1;
}
