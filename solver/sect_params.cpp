/*
 * Defines the destructor where the types owned by the unique_ptr members are complete, as their
 * deletion requires.
 */
#include "solver/sect_params.h"

#include "kernel/profile.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"

CSectParams::~CSectParams() = default;
