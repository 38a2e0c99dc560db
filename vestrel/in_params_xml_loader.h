// CInParamsXMLLoader: reads an XML input file (root "Grating", the file Lumavex exports) into
// the input parameters and the scanning plan that Vestrel sends to the Solver.
//
//   CInParams in;
//   CScanParams plan;
//   try {
//       CInParamsXMLLoader::LoadFromFile("problem.xml", &in, &plan);
//   } catch (const CXMLLoadException& e) {
//       std::puts(e.GetErrorText());
//   }
//
// Every refusal is a CXMLLoadException whose code names the value at fault (the table of
// xml_load_exception.h); nothing else leaves LoadFromFile. Reading stops at the first failure;
// the blocks then hold what was stored so far and are not to be used.
//
// Lookup rules. Section paths from the document ("Grating/Solver_optimizing") and attribute
// names are exact; child elements are found, and words compared, without regard to case
// (except where a rule says otherwise). Numbers may carry blanks around them; anything else is
// refused as malformed: integers are decimal with an optional sign, reals use "." and an
// optional exponent, whatever the locale. A value may carry an attribute unit naming a unit of
// the receiving quantity's family ("nm", "mkm", "mm", "m", "a", "1/period", "1/wavelength" for
// lengths; "deg", "grad", "radian" for angles); another word is refused. Lengths relative to
// the period or the wavelength are converted with the problem's own period and wavelength.
//
// The reader accepts more than Lumavex writes: a missing IsRI or IsCustom counts as "true", a
// Frequency may stand for the Period, a trigonometric or cubic-spline profile may name a profile
// file (File_name) instead of listing its values. A file name with a "/" is used as given; a
// name from Windows (with "\" or a drive) is looked up by its last part, and any other name, in
// the border-profile library folder. Such files are only read as numbers.
//
// Values the reader sets by itself: the order limits (-10000 ... 10000), the polar angle of
// mountings that determine it, the grooved area (fitted to the beam), the sagittal radius of
// non-aspherical areas (the meridional one), the azimuth of classical diffraction (0) and the
// polarization angle and phase of TE, TM and NP.
#pragma once

#include "reports/xml_document.h"

#include <memory>
#include <string>
#include <vector>

class CBorderParams;
class CCubicSplineProfile;
class CInParams;
class CPolyProfile;
class CRealData;
class CStrData;
class CScanParams;
class CTrigProfile;

class CInParamsXMLLoader {
public:
    virtual ~CInParamsXMLLoader();
    CInParamsXMLLoader(const CInParamsXMLLoader&) = delete;
    CInParamsXMLLoader& operator=(const CInParamsXMLLoader&) = delete;

    // Reads the file into params (released and initialised again first) and scan (which the
    // caller passes empty). Throws CXMLLoadException.
    static void LoadFromFile(const char* fileName, CInParams* params, CScanParams* scan);

    // The sample polygonal profile whose name an older file's polygon marked "from file" gets
    // (such files do not carry the polygon's own file name): "Sample.ggp" in the border-profile
    // library folder.
    static std::string GetSampleProfilePath();

    // The file a File_name text names (rules above); library is the border-profile folder.
    static std::string ResolveProfileFileName(const std::string& text, const std::string& library);

private:
    CInParamsXMLLoader(CInParams* params, CScanParams* scan);

    // ---- document, lookups and values
    void ReadAll();
    static bool GetAttribute(CXmlNode node, const char* name, std::string& value);
    static bool FindChild(CXmlNode node, const char* name, CXmlNode* child);
    static bool GetChildText(CXmlNode node, const char* name, std::string& text);
    // The child's number; with a default unit word, *unitIndex receives the unit index of the
    // child in the family. False when the child is missing, its text is not a number, or its
    // unit is not one of the family.
    bool GetChildNumber(CXmlNode node, const char* name, const char* defaultUnit, int family,
                        double* value, int* unitIndex);
    // The unit index within the family of the node's unit word, or of defaultWord without the
    // attribute; -1 for a word of no unit of the family.
    static int GetUnitIndex(CXmlNode node, const char* defaultWord, int family);
    // A number child stored into a real quantity (in the unit its attribute names, else in
    // the default unit); any failure is the exception of `code` with `number`.
    void ReadUnitValue(CXmlNode node, const char* name, const char* defaultUnit, int family,
                       CRealData& target, int code, int number);
    // A number child stored in the target's display unit.
    void ReadPlainValue(CXmlNode node, const char* name, CRealData& target, int code, int number);
    // The same for an element selected by its path from the document.
    void ReadPathUnitValue(const std::string& path, const char* defaultUnit, int family,
                           CRealData& target, int code);
    // Integer attributes and element texts.
    bool GetIntAttribute(CXmlNode node, const char* name, int* value);
    bool GetRealAttribute(CXmlNode node, const char* name, double* value);
    // The period and wavelength in metres read ahead of everything, so that lengths relative
    // to them convert with the problem's own values.
    void PrepareRelativeUnits();

    // ---- scalar sections
    void ReadSolverOptimizing();
    void ReadWorkingArea();
    void ReadBeamAndMounting();
    void ReadPeriodOrFrequency(CXmlNode beam);
    void ReadMounting(const std::string& base, int mounting);
    void ComputeDerivedValues();

    // ---- layers and borders
    void ReadLayers();
    void ReadBorder(CXmlNode node, int index);
    void ReadLayer(CXmlNode node, int index, bool isBottom);
    void ReadTrapezoidal(CXmlNode node, int slot, int index);
    void ReadSineTrapezoidal(CXmlNode node, int slot, int index);

    // ---- groove profiles (section -1: the border's own profile)
    void ReadPolygonal(CXmlNode node, int slot, int index, int section, bool sectionMode);
    void ReadTrigonometric(CXmlNode node, int slot, int index, int section, bool sectionMode);
    void ReadCubicSpline(CXmlNode node, int slot, int index, int section, bool sectionMode);
    void ReadSectionDependent(CXmlNode node, int slot, int index);
    // The Points list: n points, the first (0, 0), the last (1, 0).
    void ReadPointList(CXmlNode parent, int index, std::vector<double>& x, std::vector<double>& y);
    void ReadHarmonicList(CXmlNode parent, int index, std::vector<int>& numbers,
                          std::vector<double>& coefficients);
    // The text of the profile file that the element's File_name child names; the name is
    // first stored into ownFileName when that is given.
    std::string ReadProfileFile(CXmlNode element, int index, CStrData* ownFileName);

    // ---- scanning options
    void ReadScanningOptions();
    bool ReadLayerScan(CXmlNode node, int kind);
    bool ReadBorderScan(CXmlNode node, int kind);
    bool ReadRealScan(CXmlNode node, int kind);
    bool ReadIntScan(CXmlNode node, int kind);
    // The scan unit code of the node's unit word; -1 without the attribute, -2 for a word that
    // names no unit.
    static int GetScanUnitCode(CXmlNode node);
    struct SRangeValues;
    bool ReadRangeValues(CXmlNode range, bool integer, SRangeValues* values);

    std::unique_ptr<CXmlDocument> m_document;
    CInParams* m_params;
    CScanParams* m_scan;
    int m_layerCounter = 0;
    int m_borderSlot = -1;
    bool m_obn = false;
    // Borders created from Border elements: the reference each got at creation is dropped once
    // their layers hold them.
    std::vector<int> m_createdBorders;
    // Period and wavelength in metres, once known (0 before).
    double m_periodMetres = 0;
    double m_wavelengthMetres = 0;
    // Scratch text reused for attribute values.
    std::string m_text;
};
