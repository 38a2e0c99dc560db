// Sync packets: what one Lumavex instance tells the others about the shared results folder.
//
// A packet travels as the bytes of a MISYNC_MESSAGE copy-data packet, little-endian:
//   0  u32 packet kind: 0 empty, 1 command and text
//   4  u32 kind 1: command
//   8  n + 1 bytes, kind 1: a text of n bytes and a zero byte
// The commands of kind 1 (the text is always a result name):
//   1 a result of that name was added to the results folder
//   2 its graphs or 3D graphs were saved
//   3 its order report settings were saved
//   4 its tables were saved
// A packet comes from another process: its reader refuses short packets, unknown kinds and a
// text without its zero byte inside the packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMISyncPacket {
public:
    CMISyncPacket() = default;
    virtual ~CMISyncPacket() = default;
    CMISyncPacket(const CMISyncPacket&) = delete;
    CMISyncPacket& operator=(const CMISyncPacket&) = delete;

    virtual uint32_t GetKind() const { return 0; }
    // Reads the payload (the bytes after the kind). False when they do not form a payload of
    // this kind; the empty packet takes any payload and ignores it.
    virtual bool Parse(const uint8_t* payload, size_t size);
    virtual size_t GetPayloadSize() const { return 0; }
    // Writes GetPayloadSize() bytes at `buffer`.
    virtual void WritePayload(uint8_t* buffer) const;

    // A new packet of `kind` with empty content: the empty packet for 0, a command-and-text
    // packet with command 0 and no text for 1, null for any other kind.
    static std::unique_ptr<CMISyncPacket> Create(uint32_t kind);
    // The packet the bytes hold; null for fewer than 4 bytes, an unknown kind or a payload
    // its kind refuses.
    static std::unique_ptr<CMISyncPacket> FromBuffer(const uint8_t* bytes, size_t size);

    // The kind followed by the payload: the bytes FromBuffer reads.
    std::vector<uint8_t> ToBytes() const;
    // Broadcasts ToBytes() to the other instances (the program's registry), to this one too
    // when includeSelf.
    bool Send(bool includeSelf) const;
};

class CMISyncP_CommandAndString : public CMISyncPacket {
public:
    CMISyncP_CommandAndString() = default;
    // A text holding a zero byte is cut there, as the packet would cut it.
    CMISyncP_CommandAndString(int32_t command, const std::string& text);

    uint32_t GetKind() const override { return 1; }
    // The command from the first 4 bytes, the text from the zero-terminated bytes after them.
    bool Parse(const uint8_t* payload, size_t size) override;
    // The command, the text and its zero byte: text length + 5.
    size_t GetPayloadSize() const override;
    void WritePayload(uint8_t* buffer) const override;

    int32_t GetCommand() const { return m_command; }
    const std::string& GetText() const { return m_text; }

private:
    int32_t m_command = 0;
    std::string m_text; // no zero byte inside
};
