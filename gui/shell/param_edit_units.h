// What a unit chosen in a parameter edit field's menu does to the project: the fields of the
// input views whose display unit is the parameter's own, by control id, and the deviation
// angles whose unit and value each mounting remembers.
#pragma once

class CRealData;
class CLvxInParams;
class IInputDocument;

// The parameter a field's control id shows in the project's input (the current layer's or the
// current border's for the layer and profile fields); null for any other id, or when the
// current layer or border does not exist.
CRealData* ParamOfUnitField(CLvxInParams& in, int controlId);

// Makes `unitId` the display unit of the field's parameter and marks the document modified
// when the unit actually changed. For the deviation angles (1045 the Bragg mounting's, 1054 the
// constant-deviation mounting's) the unit and then the value in it become that mounting's
// remembered ones. A unit the model refuses throws its CLvxException (code 2) and changes
// nothing. False when the id names no parameter.
bool ApplyParamEditUnit(IInputDocument* doc, int controlId, int unitId);
