/*
 * Declares Low(), whose value is derived from Up().
 */
#pragma once

int Low();
