// OSMesa keeps a buffer record for every buffer size it has been made current on, in a list it
// never frees (the records live as long as the library, which stays loaded). The sanitizer build
// would report them as leaks of each test that renders; only that library's are passed over.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libOSMesa.so\n";
}
