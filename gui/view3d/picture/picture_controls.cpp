/*
 * Ties dialog templates to the 3D picture: one function stamps the class name on an entry, the
 * other matches it.
 */
#include "gui/view3d/picture/picture_controls.h"

#include "gui/view3d/picture/lvx3d_picture.h"

FCustomControlFactory PictureControlFactory() {
    return [](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
              const wxSize& size) -> wxWindow* {
        if (c.className != kLvx3DPictureClass)
            return nullptr;
        // The parent window owns the picture and deletes it.
        return new CLvx3DPicture(parent, c.id, pos, size);
    };
}

SDialogControl DlgPicture(int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.className = kLvx3DPictureClass;
    return At(c, x, y, width, height);
}
