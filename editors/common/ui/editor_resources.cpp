/*
 * Turns one SEditorResources record into what the main window needs: its command list,
 * accelerators, prompts and frame form. EditorFrameForm draws on the other functions here, and the
 * form and the accelerators share the single id table of EditorIds.
 */
#include "editors/common/ui/editor_resources.h"

#include "common/ui/toolkit_id_table.h"

const CToolkitIdTable& EditorIds() {
    // Built on the first call and kept until the program ends, so the pointers to it stored in the
    // forms stay valid.
    static const CToolkitIdTable ids({{32771, 32799}, {57600, 59393}});
    return ids;
}

std::string EditorPrompt(const SEditorResources& resources, int commandId) {
    return CommandPrompt(resources.prompts, commandId, resources.recentFileCount);
}

std::vector<int> EditorResourceCommands(const SEditorResources& resources) {
    // Commands reached only by a key are in no menu or toolbar, so they are collected separately.
    std::vector<int> keyCommands;
    for (const SEditorKey& key : resources.keys)
        keyCommands.push_back(key.commandId);
    // The toolbars are dereferenced here and must be set, while the menus are passed on as
    // pointers.
    return EditorCommands({resources.documentMenu, resources.frameMenu, resources.contextMenu},
                          *resources.toolBars, resources.recentFileCount, keyCommands);
}

std::vector<wxAcceleratorEntry> EditorAccelerators(const SEditorResources& resources) {
    const CToolkitIdTable& ids = EditorIds();
    std::vector<wxAcceleratorEntry> entries;
    for (const SEditorKey& key : resources.keys)
        entries.emplace_back(key.flags, key.keyCode, ids.ToToolkit(key.commandId));
    return entries;
}

SEditorFrameForm EditorFrameForm(const SEditorResources& resources, const SEditorFrameLook& look) {
    SEditorFrameForm form;
    form.title = look.title;
    form.size = look.size;
    form.icon = look.icon;
    form.ids = &EditorIds();
    // The prompt is looked up at each call, so the record must outlive the form.
    form.prompt = [&resources](int commandId) { return EditorPrompt(resources, commandId); };
    form.toolBars = resources.toolBars;
    form.toolPicture = resources.toolPicture;
    form.isCheckButton = resources.isCheckButton;
    form.commands = EditorResourceCommands(resources);
    form.recentFileCount = resources.recentFileCount;
    form.child.tableShareNumerator = look.tableShareNumerator;
    form.child.tableShareDenominator = look.tableShareDenominator;
    form.child.helpTopic = look.helpTopic;
    form.child.ids = &EditorIds();
    form.documentIcon = look.documentIcon;
    form.documentMenu = resources.documentMenu;
    return form;
}
