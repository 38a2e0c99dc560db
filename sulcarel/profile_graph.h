// CProfileGraph: what the picture of a Sulcarel document shows, without its window.
//
// The picture draws one period of the document's profile. Its state is the profile's kind (the
// document's profile type, profile_records.h) and variant (the subtype), the profile record it
// owns (period units), the working period and profile scaling coefficient (PSC) that turn the
// record into the table's absolute units, the depth the period bar shows, the full view and the
// view now shown (pan and zoom change only the latter), and the flags the windows share: nodes
// shown, profile ready (the table view is set up), an in-place edit in progress. The graph
// window (sulcarel/app/) draws from this state and hands its commands to it.
//
// The operations that change the shape or its units also rewrite the document's table (given
// by SetTable; the document's own), cell by cell: lengths are "value · period" and heights
// "value · period · PSC", dependent values "%lf", angles with a degree sign
// (profile_cell_text.h). What the windows must do afterwards goes to the listener.
#pragma once

#include "editors/common/text_table.h"
#include "sulcarel/profile_record.h"
#include "sulcarel/sulcarel_doc_listener.h"

// A range of the picture in period units.
struct SProfileView {
    double xMin = -0.1;
    double yMin = -0.1;
    double xMax = 1.1;
    double yMax = 1.1;

    bool operator==(const SProfileView&) const = default;
};

class CProfileGraph {
public:
    // The periods and scaling coefficients a document takes (the period bar's limits, and the
    // files').
    static constexpr double kMinPeriod = 0.005;
    static constexpr double kMaxPeriod = 5e10;
    static constexpr double kMinScalingCoefficient = 1e-6;
    static constexpr double kMaxScalingCoefficient = 1e6;
    // The points of the discretised profile the depth is measured on (a polygon: its nodes).
    static constexpr int kDepthPointCount = 500;

    CProfileGraph() = default;
    CProfileGraph(const CProfileGraph&) = delete;
    CProfileGraph& operator=(const CProfileGraph&) = delete;

    // Not owned; null for none. The table must outlive the graph or be replaced first.
    void SetTable(CTextTable* table) { m_table = table; }
    void SetListener(ISulcarelDocListener* listener) { m_listener = listener; }
    // The table the operations rewrite and the listener they tell (the picture's mouse edits,
    // profile_picture.h, write through them too).
    CTextTable* GetTable() const { return m_table; }
    ISulcarelDocListener* GetListener() const { return m_listener; }

    // ---- the profile

    // The kind (0 … 4, or 5 for none). A series is drawn about its middle, so its full view
    // (and the view shown) becomes y −0.6 … 0.6; the other kinds keep their views.
    void SetShapeKind(int kind);
    // The variant (the subtype). Without a profile or without `apply` it is only stored (true).
    // With `apply` the shape is adapted and the table rewritten (rows 0 … 4 left, right, ridge,
    // land, depth): a trapezoid made lamellar gets upright walls (89.9999° both, the ridge
    // follows), triangular or sawtooth (right = 90° − left) no ridge and no land (the depth
    // follows from the angles, within 0 … 100), a sine trapezoid made sinusoidal frequencies 1
    // and no ridge or land; common trapezoids and sine trapezoids, and a series or a polygon of
    // variant 0, keep their shape. A shape the change would break stays as it was: false, and
    // the listener is asked to select the old variant again; so for any other kind and variant
    // (a curve has no variant to choose), which changes nothing.
    bool SetShapeVariant(int variant, bool apply);
    int GetShapeKind() const { return m_kind; }
    int GetShapeVariant() const { return m_variant; }

    bool HasProfile() const { return !m_record.IsEmpty(); }
    CProfileRecord& GetRecord() { return m_record; }
    const CProfileRecord& GetRecord() const { return m_record; }
    void SetRecord(CProfileRecord record) { m_record = std::move(record); }

    // ---- units

    // A new working period: the table's lengths (rows 2 … 4 of the shapes, the coefficients of a
    // series, X and Y of a polygon or a curve) and the depth are multiplied by new / old, each
    // cell in "%.12lg". False, changing nothing, for a period outside kMinPeriod … kMaxPeriod.
    bool SetPeriod(double period);
    // A new PSC: the heights (the coefficients of a series, Y of a polygon) and the depth are
    // multiplied by new / old and the picture redrawn. A curve's file keeps no PSC and its
    // document offers none to change. False, changing nothing, for a coefficient outside
    // kMinScalingCoefficient … kMaxScalingCoefficient.
    bool SetScalingCoefficient(double psc);
    // The period and PSC the table's texts are in, taken as they are (the picture's set-up
    // copies the document's; nothing is rescaled).
    void TakePeriod(double period, double psc);
    double GetPeriod() const { return m_period; }
    double GetScalingCoefficient() const { return m_psc; }

    // The depth of the profile: (highest − lowest ordinate) · period · PSC of the kernel's
    // discretised profile (kDepthPointCount points, the node count for a polygon; profile
    // sampling's RecordProfileExtremes). The listener shows it. Without a profile nothing.
    void UpdateDepth();
    double GetDepth() const { return m_depth; }

    // ---- views and flags

    const SProfileView& GetFullView() const { return m_fullView; }
    const SProfileView& GetCurrentView() const { return m_currentView; }
    void SetCurrentView(const SProfileView& view) { m_currentView = view; }
    // "Normal size": the full view is shown again.
    void RestoreFullView() { m_currentView = m_fullView; }

    bool IsShowingNodes() const { return m_showNodes; }
    void SetShowNodes(bool on) { m_showNodes = on; }
    // The document's table view is set up: the windows may draw, print and resize.
    bool IsProfileReady() const { return m_profileReady; }
    void SetProfileReady(bool ready) { m_profileReady = ready; }
    // An in-place editor is open on the table; the list reads and writes it through a pointer.
    bool* EditInProgressFlag() { return &m_editInProgress; }
    bool IsEditInProgress() const { return m_editInProgress; }
    void SetEditInProgress(bool on) { m_editInProgress = on; }

private:
    bool SetTrapezoidVariant(int variant);
    void SetSinusoidal();
    // Writes a cell of the table and tells the listener.
    void SetCell(int row, int column, std::string text);
    // Multiplies the numbers of the cells of `column` (of rows `first` … end, or all) by `r`.
    void ScaleColumn(int column, double r, int first = 0, int end = -1);
    void SetDepth(double depth);

    CTextTable* m_table = nullptr;
    ISulcarelDocListener* m_listener = nullptr;
    double m_period = 1.0;
    bool m_showNodes = false;
    SProfileView m_fullView;
    SProfileView m_currentView;
    CProfileRecord m_record;
    int m_kind = kSulcarelNoProfile;
    int m_variant = 0;
    double m_psc = 1.0;
    double m_depth = 0.0;
    bool m_profileReady = false;
    bool m_editInProgress = false;
};
