// What the two dialogs that make a new, empty graph decide, without the toolkit: the axis types
// they offer (X, and Z for a 3D graph, from the computed steps of the open result's plan; Y
// always both rows), the "<default>" rules of the name field, and the default names with their
// counters, which count for the whole program run and are never stored.
//
//   SGraphArgumentOffer offer = OfferedGraphArguments(plan);          // 2D: X rows
//   ...
//   const std::string name = NextDefaultGraphName(yRow, xRow, HasGraphOf(store));
//
// The rows of both dialogs are the same: the 3D dialog's X and Z rows are the 2D dialog's X rows.
#pragma once

#include <array>
#include <functional>
#include <string>

class CScanParams;
class CLvxTaskParams;

// One axis type a dialog offers: its list text, the axis type of the graph (function_set.h),
// and the short name of default graph names.
struct SGraphAxisRow {
    const char* text;
    int axisType;
    const char* shortName;
};

inline constexpr int kGraphArgumentRowCount = 6;
inline constexpr int kGraphValueRowCount = 2;
// The X and Z rows: length, angle, inverse length, real, discrete, diffraction angle.
extern const SGraphAxisRow kGraphArgumentRows[kGraphArgumentRowCount];
// The Y rows: real, angle; both always offered.
extern const SGraphAxisRow kGraphValueRows[kGraphValueRowCount];
inline constexpr int kDiscreteArgumentRow = 4;
inline constexpr int kDiffractionAngleArgumentRow = 5;

// The offered flags of the argument rows.
struct SGraphArgumentOffer {
    std::array<bool, kGraphArgumentRowCount> offered{};
    // 3D only: a step of a 2D scanning holds no results; nothing is offered then.
    bool resultsBad = false;
    bool Any() const {
        for (bool o : offered)
            if (o)
                return true;
        return false;
    }
};

// 2D: "Discrete" and "Difraction angle" always; besides, the row of each scanned non-integer
// parameter's value kind (length, angle, inverse length, real) once the parameter has one
// computed step with results. A null plan or one without scanning offers the two alone.
SGraphArgumentOffer OfferedGraphArguments(CScanParams* plan);
// 3D (the rows serve X and Z alike): as above, but only steps of a 2D scanning count; a step
// of a 2D scanning without results stops the search with resultsBad and nothing offered.
SGraphArgumentOffer OfferedGraph3DArguments(CScanParams* plan);
// The message a dialog shows for resultsBad (caption "Lumavex error").
inline constexpr const char* kGraphResultsBadText =
    "An error occurred during calculation.\nResults are bad!";

// Whether the open result already has a graph (2D or 3D) of a name; compared exactly.
using FGraphNameTaken = std::function<bool(const std::string&)>;
FGraphNameTaken HasGraphOf(const CLvxTaskParams* store);

// The next default name: "%s vs. %s (%i)" of the Y and X rows' short names (3D: "%s vs. %s vs.
// %s (%i)" of Y, X and Z) and the pair's (triple's) counter, which is incremented after each
// name tried until a name not taken comes. Rows outside the tables give an empty name.
std::string NextDefaultGraphName(int yRow, int xRow, const FGraphNameTaken& taken);
std::string NextDefaultGraph3DName(int yRow, int xRow, int zRow, const FGraphNameTaken& taken);
// Every counter back to 0, as when the program starts (for the tests).
void ResetDefaultGraphNameCounters();

// The name field of both dialogs: "<default>" while the user has typed no name of his own.
class CGraphNameField {
public:
    static constexpr const char* kDefaultText = "<default>";

    // The dialog opens: "<default>", default name on.
    void Open();
    // The field gets the focus: a default name empties it (the user types into an empty field).
    // Returns the text the field is to show.
    const std::string& OnSetFocus();
    // The field loses the focus: a default name shows "<default>" again.
    const std::string& OnKillFocus();
    // The field's text changed (by the user or by the two handlers above): empty means the
    // default name; "<default>" keeps a default name, any other text is the user's.
    void OnChange(const std::string& text);

    bool IsDefault() const { return m_default; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text = kDefaultText;
    bool m_default = true;
};
