# A two-library stack: upper links lower. upper/up.cpp including lower's header is allowed;
# lower/low.cpp including upper's header is the violation the check must report.
set(LVX_LAYER_TARGETS lower upper)
set(LVX_LAYER_OWNER_lower lower)
set(LVX_LAYER_OWNER_upper upper)
set(LVX_LAYER_ALLOWED_lower lower)
set(LVX_LAYER_ALLOWED_upper upper lower)
set(LVX_LAYER_FILES_lower lower/low.cpp lower/low.h)
set(LVX_LAYER_FILES_upper upper/up.cpp upper/up.h)
