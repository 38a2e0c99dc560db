# The randomisation commands without the toolkit: their entries and checks, the folder rules
# of a bulk job, and the bulk workers on threads of their own with what they write and report.
lvx_add_test(sulcarel_randomization_tests
    SOURCES randomize_entries_test.cpp
            randomization_job_test.cpp
    LIBS lvx_sulcarel)
