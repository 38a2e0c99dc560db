// CInParamsXMLSaver: writes the input of a project and its scanning plan as an XML input file
// (root "Grating"), the file through which a problem is solved from the command line.
//
// The format, element by element (names as the readers know them, misspellings included):
//
//   Grating
//     Solver_optimizing            solver options, attributes only
//     Grating_working_area         plane sections, shape; Meridional_radius, Saggital_radius
//     Beam_and_mounting_geometry   plane waves, wave front, diffraction, polarization,
//                                  mounting; beam, wavelength, period and mounting values
//     Layers                       Top_layer, Border (Border_properties, Layer ...) ...,
//                                  Bottom_layer
//     Scanning_options             one Scanning_parameter per scanned kind (only when the plan
//                                  has a range)
//
// Every value is text: integers "%d", reals "%.20lf" (range starts and ends "%.12lf") with "."
// as the decimal point; a quantity with a unit attribute is converted to that unit ("mm", "nm",
// "deg"). Values without a unit attribute are written in their stored unit, the unit in which
// a reader's freshly initialised input block takes them.
//
// Everything written reads back unchanged:
//   - Azimuth_angle is written for every conical problem (the reader requires it), and for a
//     classical one when it is not 0;
//   - a trapezoid's dependent-parameter choice that its type cannot use is written as the
//     choice the profile builder takes for it (lamellar: the land; triangular: the depth;
//     sawtooth: the left angle);
//   - N_value and L_value are always written, -1 included;
//   - section-dependent borders: Profile_number 1089 stands for the border's own profile of a
//     kind; a section profile held in slot 1089 is written under the highest number below
//     1089 that no cell of its kind uses. Cells without a profile (kind "none") are not
//     written: a border read back has them unset already;
//   - profiles carry their file name in the attribute Lvx_file_name and Section_dependent the
//     trigonometric scaling coefficient in Lvx_trig_scaling_coefficient; older readers ignore
//     both.
//
// The saver lives for one call of SaveToFile. It shows nothing; the "Export to XML" command
// reports a false result.
#pragma once

#include "reports/xml_document.h"

#include <memory>
#include <string>

class CBorderParams;
class CInParams;
class CPolyProfile;
class CScanParams;
class CTrigProfile;
class CCubicSplineProfile;

class CInParamsXMLSaver {
public:
    virtual ~CInParamsXMLSaver();
    CInParamsXMLSaver(const CInParamsXMLSaver&) = delete;
    CInParamsXMLSaver& operator=(const CInParamsXMLSaver&) = delete;

    // Builds the document and saves it indented in Windows-1251. False for a null argument,
    // an input the format cannot describe (a value outside its word table), or a failure of
    // the document or the file; nothing is written then, and a file already at the path is
    // left as it was.
    static bool SaveToFile(const char* path, CInParams* params, CScanParams* scan);

    // The profile number under which the section profile in slot 1089 of a kind is written:
    // the highest number below 1089 that no cell of that kind names (slot 0, for polygons the
    // absolute plane, only when nothing else is free); -1 when every number is taken.
    static int FreeProfileNumber(const bool used[1090]);

private:
    CInParamsXMLSaver(CScanParams* scan, CInParams* params);

    bool BuildDocument();
    bool WriteSolverOptimizing(CXmlNode root);
    bool WriteGratingWorkingArea(CXmlNode root);
    bool WriteBeamAndMountingGeometry(CXmlNode root);
    bool WriteLayers(CXmlNode root);
    bool WriteScanningOptions(CXmlNode root);
    bool WriteLayer(CXmlNode parent, int layer, const char* elementName);
    bool WriteBorder(CXmlNode borderElement, int border);
    bool WriteTrapezoidal(CXmlNode element, CBorderParams* border);
    bool WriteSineTrapezoidal(CXmlNode element, CBorderParams* border);
    bool WritePolygonal(CXmlNode element, CBorderParams* border);
    bool WriteCubicSpline(CXmlNode element, CBorderParams* border);
    bool WriteTrigonometric(CXmlNode element, CBorderParams* border);
    bool WriteSectionDependent(CXmlNode element, CBorderParams* border);
    bool WriteSection(CXmlNode sections, int i, int j, int kind, int profileNumber);
    bool WriteSectionPolygonal(CXmlNode profiles, int profileNumber, CPolyProfile* polygon);
    bool WriteSectionTrigonometric(CXmlNode profiles, int profileNumber, CTrigProfile* series);
    bool WriteSectionCubicSpline(CXmlNode profiles, int profileNumber, CCubicSplineProfile* spline);
    bool WritePoints(CXmlNode parent, CPolyProfile* polygon);
    bool WriteNodes(CXmlNode parent, CCubicSplineProfile* spline);
    bool WriteHarmonics(CXmlNode parent, CTrigProfile* series);
    bool WritePoint(CXmlNode parent, double x, double y);
    bool WriteHarmonic(CXmlNode parent, int number, double coefficient);
    bool WriteRealRange(CXmlNode parent, double start, double end, double step, int N, int L,
                        bool nOwn, bool lOwn, int column);
    bool WriteIntRange(CXmlNode parent, int start, int end, int step, int N, int L, bool nOwn,
                       bool lOwn, int column);
    bool WriteRealKind(CXmlNode options, int kind);
    bool WriteIntKind(CXmlNode options, int kind);
    bool WriteLBKind(CXmlNode options, int kind);

    static bool SetAttribute(CXmlNode element, const char* name, const std::string& text);
    static bool AddTextElement(CXmlNode parent, const char* name, const std::string& text);
    static bool AddUnitElement(CXmlNode parent, const char* unit, const char* name,
                               const std::string& text);

    std::unique_ptr<CXmlDocument> m_document;
    CScanParams* m_scan;
    CInParams* m_params;
};
