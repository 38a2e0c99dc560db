// IInputDocument: what the edit operations of the input need of the project document.
//
// The project document (the interactive program's document) implements it; the period and
// wavelength operations mark it modified through it, and tests implement it in a line. The
// document's other sides (the tree's, the data exchange's) derive from it virtually, so that
// one document is one IInputDocument whichever side it is reached by.
#pragma once

class CLvxInParams;

class IInputDocument {
public:
    virtual ~IInputDocument() = default;
    // The project's input.
    virtual CLvxInParams& GetInParams() = 0;
    // Marks the project modified (true) or saved (false).
    virtual void SetModifiedFlag(bool modified) = 0;
};
