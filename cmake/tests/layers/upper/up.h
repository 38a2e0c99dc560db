/*
 * Declares Up(), the function Low() calls for its value.
 */
#pragma once

int Up();
