// The 3D picture as a control of the dialog templates: a Custom control of class "Lvx3DPicture"
// is a CLvx3DPicture at its rectangle, with the template's id. The views with a picture (light
// and optics, grating, orders, 3D graphs) chain this factory with their others:
//
//   CFormViewEx(parent, 101, form, ChainControlFactories({PictureControlFactory(),
//                                                         EditorControlFactory()}));
#pragma once

#include "common/ui/dialog_template.h"

// The class name the templates give the picture.
inline constexpr const char* kLvx3DPictureClass = "Lvx3DPicture";

// Makes the pictures of a template; any other class is left to the next factory.
FCustomControlFactory PictureControlFactory();

// A template entry of a picture at a rectangle in dialog units.
SDialogControl DlgPicture(int id, int x, int y, int width, int height);
