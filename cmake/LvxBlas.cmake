# The BLAS and LAPACK of the dense algebra (kernel/dense_algebra.*): the pthread build of
# OpenBLAS (Debian's libopenblas-pthread-dev), loaded by kernel/dense_algebra.cpp with
# OPENBLAS_NUM_THREADS at 1, so that it starts no thread and runs each call on its caller's
# thread; the threads of a computation are those the suite starts for it
# (kernel/thread_budget.h). Linked, the library would start a thread per processor before main
# and leave them idle. The serial build starts none, but is unsafe when two threads call it at
# once (its calls share one work area), which the suite's pools do.
#
# Debian installs each build in a folder of its own under one library name (libopenblas.so.0,
# chosen system-wide by update-alternatives): the file of the pthread build is named by its path.
set(LVX_OPENBLAS_PTHREAD_DIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/openblas-pthread)
find_file(LVX_BLAS_LIBRARY_FILE libopenblas.so.0 PATHS ${LVX_OPENBLAS_PTHREAD_DIR}
          NO_DEFAULT_PATH)
find_path(LVX_BLAS_INCLUDE_DIR cblas.h
          PATHS /usr/include/${CMAKE_LIBRARY_ARCHITECTURE}/openblas-pthread NO_DEFAULT_PATH)
if(NOT LVX_BLAS_LIBRARY_FILE OR NOT LVX_BLAS_INCLUDE_DIR)
    message(FATAL_ERROR "The pthread OpenBLAS is missing: install libopenblas-pthread-dev "
                        "(scripts/install-packages)")
endif()
