// The border cache of one separating-driver call: the borders of the stack sorted into classes
// of equal borders, so that each class is solved once and its matrices handed to its other
// borders.
//
// Two borders are equal when two digests agree:
//   layer key   — the media on both sides (refractive index, permeability, optical-constant
//                 sign), the border's horizontal offset and its profile type;
//   profile key — every input from which the border's profile is built: the groove's
//                 parameters with its scale coefficients, the size the builder derives from
//                 the others, and whether the facets turn across the aperture of a curved
//                 grating (the cache serves one plane section, so the section is fixed).
// A key text is the sequence of its values, each as the 8 bytes of an IEEE double, least
// significant byte first, each byte as two lower-case hexadecimal digits; real values are
// taken in their base units, so that the display unit of a parameter cannot change a key.
// The digest is the MD5 of that text. The profile key is computed only for borders whose layer
// key equals that of an earlier class, and once per class.
//
// Calling order: construct, Build(count), then for each border from the highest index down to
// 0: Get, solve it on a miss, Store (the fresh results after a miss, null after a hit).
// The cache belongs to the thread of the driver call and lives for that call.
#pragma once

#include "solver/border_cash.h"
#include "solver/md5_hash_code.h"

#include <memory>
#include <string>

class CInParams;

// One pending border of a class.
class CCashBorderTreeNode {
public:
    explicit CCashBorderTreeNode(int border_) : border(border_) {}
    virtual ~CCashBorderTreeNode() = default;
    CCashBorderTreeNode(const CCashBorderTreeNode&) = delete;
    CCashBorderTreeNode& operator=(const CCashBorderTreeNode&) = delete;

    int border;
    std::unique_ptr<CCashBorderTreeNode> next;
};

// One class of equal borders.
class CCashBorderTreeHeader {
public:
    CCashBorderTreeHeader() = default;
    virtual ~CCashBorderTreeHeader();
    CCashBorderTreeHeader(const CCashBorderTreeHeader&) = delete;
    CCashBorderTreeHeader& operator=(const CCashBorderTreeHeader&) = delete;

    int holdsResults = 0;
    CMD5HashCode layerKey;
    CMD5HashCode profileKey; // empty until first needed
    // The borders not yet served, in descending index order: the first is the next one the
    // driver reaches.
    std::unique_ptr<CCashBorderTreeNode> borders;
    std::unique_ptr<CCashBorderTreeHeader> next;
    std::unique_ptr<CBorderCash> results;
};

class CCashBorderTree {
public:
    CCashBorderTree(CInParams* input, int sectionM, int sectionS);
    virtual ~CCashBorderTree();
    CCashBorderTree(const CCashBorderTree&) = delete;
    CCashBorderTree& operator=(const CCashBorderTree&) = delete;

    // Insert(i) for i = n − 1 down to 0.
    void Build(int n);
    // Puts border i into its class, or into a new class at the end.
    void Insert(int i);
    // Makes the class whose next pending border is i current. True, with out set to its
    // results (owned by the cache, valid until the next Store), when it holds results; false
    // with out null otherwise, also for a border that no class holds.
    bool Get(int i, CBorderCash*& out);
    // Once for the border of the last Get: keeps a copy of the given results (after a miss)
    // unless the border was its class's last, and moves the class on to its next border; a
    // class whose last border is served is removed with its results. Nothing after a Get that
    // found no class.
    void Store(const CBorderCash* results);

    // The keys of border i (border i lies between layers i and i + 1 and is held by layer
    // i + 1). CLvxException 6 for a layer outside the list.
    CMD5HashCode MakeLayerKey(int i) const;
    CMD5HashCode MakeProfileKey(int i) const;

    // Queries for tests and diagnostics.
    int GetEntryCount() const;
    const CCashBorderTreeHeader* GetFirstEntry() const { return m_first.get(); }

    // Appends the two-digit-a-byte hexadecimal text of a double (least significant byte
    // first) to text.
    static void AppendValue(std::string& text, double value);

private:
    CCashBorderTreeHeader* Previous(const CCashBorderTreeHeader* entry) const;

    std::unique_ptr<CCashBorderTreeHeader> m_first;
    CCashBorderTreeHeader* m_current = nullptr;
    CCashBorderTreeHeader* m_last = nullptr;
    CInParams* m_input;
    int m_sectionM;
    int m_sectionS;
    // The last Get found a class: Store acts on it.
    bool m_matched = false;
};
