/*
 * Up() returns the constant 1, from which Low() subtracts.
 */
#include "upper/up.h"

#include "lower/low.h"

int Up() {
    return 1;
}
