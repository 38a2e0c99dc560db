// CLvxUserdefPropertyPage: page 111 "Polygonal" of the border view's profile sheet, for the
// borders whose groove is a polygon (profile type 7): the border's own polygonal block, its
// ordinates times the border's "Scale coeff poly". It shows the block's "file name", its points
// and the record of its randomization, and the height of the profile; it edits the scaling
// coefficient (1268) and switches the border to an absolute plane border and back (1301).
//
// The randomization row: a polygon randomized with a correlation length shows "Correlation
// length (rel.):" (1161, label 1309) where any other shows "Step of randomization (rel.):"
// (1162, label 1316), whose value reads "Varied" when the step is negative.
//
// "Absolute plane border": ticking it keeps the polygon in the block's plane backup and makes
// the border flat (MakeAbsolutePlanePolygon); clearing it gives the kept polygon back, or the
// default polygon when nothing is kept (EndAbsolutePlanePolygon). The host's "Save profile"
// stays off while the polygon is an absolute plane profile.
#pragma once

#include "gui/editor/table_profile_page.h"
#include "kernel/gt_polygon.h"

class CLvxUserdefPropertyPage : public CLvxTableProfilePage {
public:
    static constexpr int kTemplateId = 111;
    static constexpr int kSegmentsBefore = 1136;
    static constexpr int kHeight = 1143;
    static constexpr int kShiftBegin = 1145;
    static constexpr int kShiftEnd = 1146;
    static constexpr int kFileName = 1147;
    static constexpr int kRms = 1149;
    static constexpr int kRandomizedPoints = 1151;
    static constexpr int kRandomizedSegments = 1153;
    static constexpr int kMaxDeviation = 1155;
    static constexpr int kTotalPoints = 1156;
    static constexpr int kCorrelationLength = 1161;
    static constexpr int kStep = 1162;
    static constexpr int kAbsolutePlane = 1301;
    static constexpr int kRandomizedSegmentsLabel = 1307;
    static constexpr int kCorrelationLengthLabel = 1309;
    static constexpr int kMaxDeviationLabel = 1310;
    static constexpr int kTotalPointsLabel = 1311;
    static constexpr int kShiftBeginLabel = 1312;
    static constexpr int kRmsLabel = 1314;
    static constexpr int kShiftEndLabel = 1315;
    static constexpr int kStepLabel = 1316;
    static constexpr int kScale = 1268;

    CLvxUserdefPropertyPage(wxWindow* sheet, IProfilePageHost* host);
    ~CLvxUserdefPropertyPage() override;

    void ShowPreview() override;
    void EnableControls(bool enable) override;
    // The click of "Absolute plane border" (a border of type 7 only).
    void OnAbsolutePlane();
    // The correlation-length row or the step row, by how the polygon was randomized; the other
    // randomization controls are always shown.
    void ShowRandomizationControls();

    // The polygon the picture shows.
    const CGTPolygon& GetPreviewPolygon() const { return m_polygon; }

protected:
    void ReadBorder(CBorderParams& border) override;
    void ExchangeControls(CDataExchange* pDX, CBorderParams& border) override;
    void AfterExchange(CBorderParams& border) override;
    // Enabled only for a polygon that is no absolute plane profile, and only while the host's
    // "Load profile" is (not while a task runs).
    void UpdateSaveProfileButton(bool activation) override;
    void FreePreview() override;

private:
    int m_segmentsBefore = 0;
    int m_randomizedPoints = 0;
    double m_rms = 0.0;
    double m_shiftBegin = 0.0;
    double m_shiftEnd = 0.0;
    int m_randomizedSegments = 0;
    double m_step = 0.0;
    int m_maxDeviation = 0;
    int m_totalPoints = 0;
    double m_correlationLength = 0.0;
    CGTPolygon m_polygon;
};

// Page 111: 287 by 90 dialog units.
SDialogTemplate PolygonalPageTemplate();
