#include "platform/terminal/key_decoder.h"

namespace zirk {
namespace {

constexpr uint8_t EscapeByte = 0x1B;
constexpr uint8_t CtrlZByte = 0x1A;
constexpr uint32_t ParameterCap = 1000000;  // larger numbers mean nothing to us; stop growing
constexpr size_t MaxParameters = 4;
constexpr size_t MaxSubParameters = 3;

// Kitty key codes (Unicode code points of the unshifted key, or legacy numbers).
constexpr uint32_t KittyEscape = 27;
constexpr uint32_t KittyZ = 'z';
constexpr uint32_t CtrlModifierBit = 4;
constexpr uint32_t SynchronizedOutputMode = 2026;

struct KeyByCode {
    uint32_t Code;
    TerminalKey Key;
};

// Keys known by one byte (legacy) or by their kitty code point; both letter cases,
// since the key is meant, not the character.
constexpr KeyByCode CharacterKeys[] = {
    {'a', TerminalKey::A}, {'A', TerminalKey::A},      {'s', TerminalKey::S},
    {'S', TerminalKey::S}, {'d', TerminalKey::D},      {'D', TerminalKey::D},
    {' ', TerminalKey::Space}, {'\r', TerminalKey::Enter}, {'\n', TerminalKey::Enter},
    {'.', TerminalKey::Period}, {',', TerminalKey::Comma}, {'v', TerminalKey::V},
    {'V', TerminalKey::V},     {'1', TerminalKey::Digit1}, {'2', TerminalKey::Digit2},
    {'3', TerminalKey::Digit3}, {'4', TerminalKey::Digit4}, {'5', TerminalKey::Digit5},
};

// The keypad's own keys, which kitty tells apart from the main ones.
constexpr KeyByCode KittyKeypadKeys[] = {
    {57414, TerminalKey::Enter}, {57417, TerminalKey::Left}, {57418, TerminalKey::Right},
    {57419, TerminalKey::Up},    {57420, TerminalKey::Down},
};

// Final bytes of "CSI A" style keys; "SS3 x" uses the same letters.
constexpr KeyByCode LetterFinals[] = {
    {'A', TerminalKey::Up},    {'B', TerminalKey::Down}, {'C', TerminalKey::Right},
    {'D', TerminalKey::Left},  {'R', TerminalKey::F3},   {'S', TerminalKey::F4},
    {'H', TerminalKey::Home},  {'F', TerminalKey::End},
};

// "CSI n ~" keys: F3 and F4, and Home and End as xterm (1, 4) and rxvt (7, 8) send them.
constexpr KeyByCode TildeKeys[] = {
    {13, TerminalKey::F3}, {14, TerminalKey::F4}, {1, TerminalKey::Home},
    {7, TerminalKey::Home}, {4, TerminalKey::End}, {8, TerminalKey::End},
};

// The Linux console's function keys: "CSI [ A" is F1 ... "CSI [ E" is F5.
constexpr KeyByCode LinuxFunctionFinals[] = {{'C', TerminalKey::F3}, {'D', TerminalKey::F4}};

bool Find(const KeyByCode* table, size_t count, uint32_t code, TerminalKey& key) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].Code == code) {
            key = table[i].Key;
            return true;
        }
    }
    return false;
}

template <size_t N>
bool Find(const KeyByCode (&table)[N], uint32_t code, TerminalKey& key) {
    return Find(table, N, code, key);
}

bool IsUtf8Continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The parameter part of a CSI sequence: an optional private marker, numbers separated by
// ';' with sub-fields after ':', and an optional intermediate byte.
struct CsiFields {
    uint8_t PrivateMarker = 0;
    uint8_t Intermediate = 0;
    uint32_t Value[MaxParameters][MaxSubParameters] = {};
    bool Present[MaxParameters][MaxSubParameters] = {};
    size_t Count = 0;  // parameters seen, 0 when the sequence has none
    bool Malformed = false;
    bool TooManyParameters = false;  // the values past MaxParameters were not kept

    uint32_t Get(size_t parameter, size_t sub, uint32_t fallback) const {
        return Present[parameter][sub] ? Value[parameter][sub] : fallback;
    }
};

CsiFields ParseCsi(const uint8_t* bytes, size_t length) {
    CsiFields fields;
    size_t i = 0;
    if (length > 0 && bytes[0] >= '<' && bytes[0] <= '?') fields.PrivateMarker = bytes[i++];
    size_t parameter = 0;
    size_t sub = 0;
    if (i < length) fields.Count = 1;
    for (; i < length; ++i) {
        const uint8_t b = bytes[i];
        if (b >= 0x20 && b <= 0x2F) {
            fields.Intermediate = b;
            if (i + 1 != length) fields.Malformed = true;  // only one, and it comes last
        } else if (b >= '0' && b <= '9') {
            if (fields.TooManyParameters) continue;
            uint32_t& value = fields.Value[parameter][sub];
            value = value * 10 + (b - '0');
            if (value > ParameterCap) value = ParameterCap;
            fields.Present[parameter][sub] = true;
        } else if (b == ';') {
            // Device attribute replies list many; only keys need the first few.
            if (parameter + 1 >= MaxParameters) {
                fields.TooManyParameters = true;
                continue;
            }
            ++parameter;
            sub = 0;
            fields.Count = parameter + 1;
        } else if (b == ':') {
            if (fields.TooManyParameters) continue;
            if (++sub >= MaxSubParameters) {
                fields.Malformed = true;
                return fields;
            }
        } else {
            fields.Malformed = true;  // a marker in the middle
        }
    }
    return fields;
}

// The event sub-field of the modifier parameter: 1 press, 2 repeat, 3 release.
bool ActionOf(const CsiFields& fields, KeyAction& action) {
    switch (fields.Get(1, 1, 1)) {
        case 1: action = KeyAction::Press; return true;
        case 2: action = KeyAction::Repeat; return true;
        case 3: action = KeyAction::Release; return true;
        default: return false;
    }
}

}  // namespace

void KeyDecoder::Emit(TerminalKey key, KeyAction action, bool reportsRelease, uint64_t timeMs,
                      KeyEventSink& sink) {
    sink.OnKeyEvent(KeyEvent{key, action, reportsRelease, timeMs});
}

void KeyDecoder::Advance(uint64_t nowMs, KeyEventSink& sink) {
    if (state_ == State::Ground || nowMs < Deadline()) return;
    if (state_ == State::Escape) Emit(TerminalKey::Escape, KeyAction::Press, false, Deadline(), sink);
    state_ = State::Ground;  // a sequence cut off this long is noise
}

void KeyDecoder::Feed(const uint8_t* bytes, size_t count, uint64_t timeMs, KeyEventSink& sink) {
    Advance(timeMs, sink);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        switch (state_) {
            case State::Ground:
                Ground(b, timeMs, sink);
                break;
            case State::Escape:
                if (b == '[') {
                    state_ = State::Csi;
                    sequenceLength_ = 0;
                    sequenceTooLong_ = false;
                } else if (b == 'O') {
                    state_ = State::Ss3;
                } else if (b == EscapeByte) {
                    // Two Escapes in a row: the first one stood alone.
                    Emit(TerminalKey::Escape, KeyAction::Press, false, timeMs, sink);
                    pendingSinceMs_ = timeMs;
                } else {
                    // Alt with a key: the key counts.
                    state_ = State::Ground;
                    Ground(b, timeMs, sink);
                }
                break;
            case State::Ss3: {
                state_ = State::Ground;
                TerminalKey key;
                if (b < 0x20) {  // a control byte, Escape among them, is read afresh
                    Ground(b, timeMs, sink);
                } else {
                    if (!Find(LetterFinals, b, key)) key = TerminalKey::Other;
                    Emit(key, KeyAction::Press, false, timeMs, sink);
                }
                break;
            }
            case State::LinuxFunction: {
                state_ = State::Ground;
                TerminalKey key;
                if (b < 0x20) {  // a control byte, Escape among them, is read afresh
                    Ground(b, timeMs, sink);
                } else {
                    if (!Find(LinuxFunctionFinals, b, key)) key = TerminalKey::Other;
                    Emit(key, KeyAction::Press, false, timeMs, sink);
                }
                break;
            }
            case State::Csi:
                if (b == '[' && sequenceLength_ == 0) {
                    state_ = State::LinuxFunction;
                } else if (b >= 0x20 && b <= 0x3F) {
                    if (sequenceLength_ < MaxSequenceBytes) {
                        sequence_[sequenceLength_++] = b;
                    } else {
                        sequenceTooLong_ = true;
                    }
                } else if (b >= 0x40 && b <= 0x7E) {
                    state_ = State::Ground;
                    if (!sequenceTooLong_) DispatchCsi(b, timeMs, sink);
                } else {
                    // Not part of any sequence: the sequence is broken; the byte counts alone.
                    state_ = State::Ground;
                    Ground(b, timeMs, sink);
                }
                break;
        }
    }
}

void KeyDecoder::Ground(uint8_t byte, uint64_t timeMs, KeyEventSink& sink) {
    if (byte == EscapeByte) {
        state_ = State::Escape;
        pendingSinceMs_ = timeMs;
        return;
    }
    if (byte == CtrlZByte) {
        Emit(TerminalKey::Suspend, KeyAction::Press, false, timeMs, sink);
        return;
    }
    TerminalKey key;
    if (Find(CharacterKeys, byte, key)) {
        Emit(key, KeyAction::Press, false, timeMs, sink);
    } else if (!IsUtf8Continuation(byte)) {
        Emit(TerminalKey::Other, KeyAction::Press, false, timeMs, sink);  // a character counts once
    }
}

void KeyDecoder::DispatchCsi(uint8_t finalByte, uint64_t timeMs, KeyEventSink& sink) {
    const CsiFields fields = ParseCsi(sequence_, sequenceLength_);
    if (fields.Malformed) return;

    if (fields.PrivateMarker == '?') {
        if (finalByte == 'u' && fields.Intermediate == 0) {
            replies_.KittyFlagsSeen = true;
            if (!replies_.DeviceAttributesSeen) replies_.KittyBeforeAttributes = true;
        } else if (finalByte == 'c' && fields.Intermediate == 0) {
            replies_.DeviceAttributesSeen = true;
        } else if (finalByte == 'y' && fields.Intermediate == '$' &&
                   fields.Get(0, 0, 0) == SynchronizedOutputMode) {
            const uint32_t setting = fields.Get(1, 0, 0);
            replies_.SynchronizedOutput = setting == 1 || setting == 2;
        }
        return;
    }
    if (fields.PrivateMarker != 0 || fields.Intermediate != 0 || fields.TooManyParameters) return;

    if ((finalByte == 'I' || finalByte == 'O') && fields.Count == 0) {
        Emit(finalByte == 'I' ? TerminalKey::FocusIn : TerminalKey::FocusOut, KeyAction::Press, false, timeMs,
             sink);
        return;
    }

    KeyAction action;
    if (!ActionOf(fields, action)) return;
    TerminalKey key = TerminalKey::Other;
    if (finalByte == 'u') {
        const uint32_t code = fields.Get(0, 0, 0);
        const uint32_t modifierField = fields.Get(1, 0, 1);
        const uint32_t modifiers = modifierField > 0 ? modifierField - 1 : 0;
        if ((code == KittyZ || code == 'Z') && (modifiers & CtrlModifierBit)) {
            if (action == KeyAction::Press) Emit(TerminalKey::Suspend, action, false, timeMs, sink);
            return;
        }
        if (code == KittyEscape) {
            key = TerminalKey::Escape;
        } else if (!Find(CharacterKeys, code, key)) {  // Enter is 13 and Space 32 here too
            if (!Find(KittyKeypadKeys, code, key)) key = TerminalKey::Other;
        }
    } else if (finalByte == '~') {
        if (!Find(TildeKeys, fields.Get(0, 0, 0), key)) key = TerminalKey::Other;
    } else if (!Find(LetterFinals, finalByte, key)) {
        key = TerminalKey::Other;
    }
    Emit(key, action, releasesReported_, timeMs, sink);
}

}  // namespace zirk
