/*
 * Fills the form that Indexelle's Open and Save dialogs start from; GetRefractiveIndicesFolder
 * writes the start folder straight into it.
 */
#include "indexelle/app/ri_file_dialogs.h"

#include "common/data_folders.h"
#include "indexelle/ri_library_file.h"

SFileDialogForm LibraryFileDialogForm(const std::string& caption, const std::string& initialName) {
    SFileDialogForm form;
    form.caption = caption;
    GetRefractiveIndicesFolder(form.folder);
    form.initialName = initialName;
    form.filter = kRILibraryFileFilter;
    form.defaultEnding = kRILibraryDefaultEnding;
    return form;
}
