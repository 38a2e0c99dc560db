/*
 * Keeps the category and value exactly as the thrower passed them.
 */
#include "server/local_exception.h"

CLocalException::CLocalException(int32_t category, int32_t value)
    : m_category(category), m_value(value) {}

CLocalException::~CLocalException() = default;
