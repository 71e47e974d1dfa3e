/*
 * Fills a registered record from YAML, or from one KEY=VALUE text, by walking the record's type
 * information alongside the input. Root, Section and Value recurse through a parsed document,
 * while AssignInto follows a dotted key through nested records and map entries to one slot; both
 * rely on SetScalar to convert and range-check single values. Reading a document reports a problem
 * and goes on to the next key, whereas an assignment stops at its first problem. Both write
 * straight into the memory they are given, so the templates in the header pass a copy and keep it
 * only on success.
 */
#include "platform/scene_io/SettingsReader.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/scene_io/ContentFiles.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/YamlReader.h"

namespace engine {

namespace {

// Top-level values are at depth 0 and each section, list or map adds one, so depths 0 to 31 are
// read and 32 is refused. An anchored YAML list can hold itself, so for a record type that nests
// itself through a list this bound is what ends the recursion.
constexpr int kMaxDepth = 32;
// Values one file may set, aliases counted each time they are used.
constexpr long kBudget = 100000;

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::vector<std::string> FieldNames(const RecordInfo& record) {
    std::vector<std::string> names;
    for (const auto& f : record.OwnFields())
        if (f.serialized) names.push_back(f.name);
    return names;
}

// A field that is not serialized counts as absent, so naming it gives the same "unknown" message
// as a misspelt key. FieldNames filters the same way, which keeps such fields out of the
// suggestions too.
const FieldInfo* FindSetting(const RecordInfo& record, std::string_view name) {
    const FieldInfo* f = record.FindField(name);
    return f && f->serialized ? f : nullptr;
}

// Only chooses the wording of messages. A record with no serialized fields gives true.
bool AllSections(const RecordInfo& record) {
    for (const auto& f : record.OwnFields())
        if (f.serialized && f.type->kind != ValueKind::Record) return false;
    return true;
}

std::string Dotted(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// "unknown section 'x' (the sections are a, b)" or "unknown setting 'a.x' (a takes p, q)".
std::string Unknown(const RecordInfo& record, const std::string& path, std::string_view name) {
    const std::string names = Joined(FieldNames(record));
    if (!path.empty()) return "unknown setting '" + Dotted(path, name) + "' (" + path + " takes " + names + ")";
    if (AllSections(record)) return "unknown section '" + std::string(name) + "' (the sections are " + names + ")";
    return "unknown setting '" + std::string(name) + "' (the settings are " + names + ")";
}

std::string Bounds(const FieldInfo& f) {
    // The text starts with a space because it is appended to "a number" or "a whole number": a
    // range of 0 to 1 reads "a number from 0 to 1", and 0 with an infinite maximum reads "a number
    // of 0 or more".
    if (!f.hasRange) return "";
    if (std::isinf(f.rangeMax)) return fmt::format(" of {:g} or more", f.rangeMin);
    return fmt::format(" from {:g} to {:g}", f.rangeMin, f.rangeMax);
}

// What a value of `desc` takes, in words; `f` is the field it belongs to, for its bounds.
std::string Wanted(const TypeDesc& desc, const FieldInfo& f) {
    switch (desc.kind) {
        case ValueKind::Bool: return "true or false";
        case ValueKind::Int: return "a whole number" + Bounds(f);
        case ValueKind::Float:
        case ValueKind::Double: return "a number" + Bounds(f);
        case ValueKind::String: return "a text";
        case ValueKind::Enum: return YamlReader::EnumWanted(desc);
        // Elements have no FieldInfo of their own, so the field's range is passed down and
        // describes each item, just as SetScalar checks it for each item.
        case ValueKind::List: return "a list, each item " + Wanted(*desc.element, f);
        case ValueKind::Map: return "a map of names, each to " + Wanted(*desc.element, f);
        case ValueKind::Record: return "a section (" + Joined(FieldNames(*desc.record)) + ")";
        default: return "nothing that a settings file can give";
    }
}

// Both ends are included. NaN fails both comparisons, so a field with a range refuses it.
bool InBounds(const FieldInfo& f, double v) { return !f.hasRange || (v >= f.rangeMin && v <= f.rangeMax); }

// A single value into `slot`; false when the node is not one that `desc` takes.
bool SetScalar(const TypeDesc& desc, const FieldInfo& f, void* slot, const YamlNode& node) {
    switch (desc.kind) {
        case ValueKind::Bool: return YamlReader::ToBool(node, *static_cast<bool*>(slot));
        // Numbers are converted into a local first, so a value that is malformed or out of range
        // never reaches the slot.
        case ValueKind::Int: {
            int v = 0;
            if (!YamlReader::ToInt(node, v) || !InBounds(f, v)) return false;
            *static_cast<int*>(slot) = v;
            return true;
        }
        case ValueKind::Float: {
            float v = 0;
            if (!YamlReader::ToFloat(node, v) || !InBounds(f, v)) return false;
            *static_cast<float*>(slot) = v;
            return true;
        }
        case ValueKind::Double: {
            double v = 0;
            if (!YamlReader::ToDouble(node, v) || !InBounds(f, v)) return false;
            *static_cast<double*>(slot) = v;
            return true;
        }
        case ValueKind::String:
            // An empty value is an empty text.
            if (!node.IsScalar() && !node.IsNull()) return false;
            *static_cast<std::string*>(slot) = node.IsNull() ? std::string() : std::string(node.Scalar());
            return true;
        // The number goes through the type's own setter, since the slot's real enum type is not
        // known here.
        case ValueKind::Enum: {
            int v = 0;
            if (!YamlReader::ToEnum(desc, node, v)) return false;
            desc.setEnum(slot, v);
            return true;
        }
        default: return false;
    }
}

// Walks one document into one record. Slots are untyped pointers, so each must point to an object
// of the type that its descriptor names; the casts in SetScalar depend on it.
class FileReader {
public:
    explicit FileReader(YamlReader& yaml) : yaml_(yaml) {}

    void Root(const RecordInfo& record, void* slot, const YamlNode& doc) {
        // An empty document is valid and leaves every setting as it was.
        if (doc.IsNull()) return;
        if (!doc.IsMap()) {
            yaml_.Error(doc, std::string("the settings file holds ") + (AllSections(record) ? "sections" : "settings") + " (" +
                                 Joined(FieldNames(record)) + "), not " + YamlReader::Describe(doc));
            return;
        }
        Section(record, slot, doc, "", 0);
    }

private:
    void Section(const RecordInfo& record, void* slot, const YamlNode& node, const std::string& path, int depth) {
        std::vector<YamlReader::Entry> entries;
        yaml_.Entries(node, path, entries);
        for (const auto& e : entries) {
            // An unknown key is reported and skipped, so one reading can report several mistakes.
            const FieldInfo* f = FindSetting(record, e.key);
            if (!f) yaml_.Error(e.keyNode, Unknown(record, path, e.key));
            else Value(*f->type, *f, f->address(slot), e.value, e.At(), Dotted(path, e.key), depth);
        }
    }

    void Value(const TypeDesc& desc, const FieldInfo& f, void* slot, const YamlNode& node, const YamlMark& at,
               const std::string& key, int depth) {
        // The value that takes the budget to zero reports the error and all later ones return
        // silently, so an oversized file gives one such message rather than thousands. Charging
        // for each visit, not each node, also bounds a small file whose aliases repeat a large
        // list many times.
        if (budget_ <= 0) return;
        if (--budget_ == 0) {
            yaml_.Error(at, "too many values in one settings file");
            return;
        }
        if (depth >= kMaxDepth) {
            yaml_.Error(at, key + ": settings nested more than " + std::to_string(kMaxDepth) + " deep");
            return;
        }
        switch (desc.kind) {
            case ValueKind::Record:
                if (node.IsNull()) return;  // a section with nothing in it changes nothing
                // A break from this switch leads to the shared "takes ..., not ..." message at the
                // end; the cases that succeed return instead.
                if (!node.IsMap()) break;
                Section(*desc.record, slot, node, key, depth + 1);
                return;
            case ValueKind::List: {
                if (!node.IsNull() && !node.IsSequence()) break;
                // A key with nothing after it empties the list, unlike an empty section, which
                // changes nothing.
                const size_t n = node.IsNull() ? 0 : node.size();
                // The list gets its final size before any item is addressed, so no later resize
                // can move the slots handed to the recursive calls.
                desc.resize(slot, n);
                for (size_t i = 0; i < n; ++i) {
                    const YamlNode item = node.Item(i);
                    Value(*desc.element, f, desc.at(slot, i), item, item.Mark(), key + " item " + std::to_string(i + 1), depth + 1);
                }
                return;
            }
            case ValueKind::Map: {
                if (!node.IsNull() && !node.IsMap()) break;
                // The file's map replaces the old entries instead of merging with them, and an
                // empty value leaves the map empty. AssignInto, by contrast, sets one entry and
                // keeps the others.
                desc.mapClear(slot);
                std::vector<YamlReader::Entry> entries;
                if (node.IsMap()) yaml_.Entries(node, key, entries);
                for (const auto& e : entries)
                    Value(*desc.element, f, desc.mapEntry(slot, std::string(e.key)), e.value, e.At(), Dotted(key, e.key), depth + 1);
                return;
            }
            default:
                if (SetScalar(desc, f, slot, node)) return;
                break;
        }
        yaml_.Error(at, key + ": takes " + Wanted(desc, f) + ", not " + YamlReader::Describe(node));
    }

    YamlReader& yaml_;
    // Each reading makes its own FileReader and so starts with the full budget.
    long budget_ = kBudget;
};

// Keeps empty parts and returns at least one: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty part. SetText therefore handles an empty list itself, and AssignInto can refuse
// keys such as "a..b".
std::vector<std::string> Split(std::string_view text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(by, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    // The last position exists because a first one was found. For "  a b " the first is 2 and the
    // last is 4, so 3 characters, "a b", are kept.
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The value text of one assignment into the setting `key`; false with `error` set.
bool SetText(const TypeDesc& desc, const FieldInfo& f, void* slot, const std::string& text, const std::string& key,
             std::string& error) {
    if (desc.kind == ValueKind::Map) {
        error = key + ": a map of names, each to " + Wanted(*desc.element, f) + "; set one entry as " + key + ".NAME=VALUE";
        return false;
    }
    if (desc.kind == ValueKind::List) {
        // Commas are the only separator an assignment has, so items with a structure of their own
        // cannot be written in one.
        const TypeDesc& item = *desc.element;
        if (item.kind == ValueKind::List || item.kind == ValueKind::Map || item.kind == ValueKind::Record) {
            error = key + ": takes " + Wanted(desc, f) + ", which only the settings file can give";
            return false;
        }
        // Items are separated by commas; nothing at all is an empty list.
        const std::vector<std::string> items = text.empty() ? std::vector<std::string>{} : Split(text, ',');
        desc.resize(slot, items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const auto doc = YamlDocument::OfScalar(Trimmed(items[i]));
            const YamlNode node = doc->Root();
            if (!SetScalar(item, f, desc.at(slot, i), node)) {
                error = key + ": item " + std::to_string(i + 1) + " takes " + Wanted(item, f) + ", not " + YamlReader::Describe(node);
                return false;
            }
        }
        return true;
    }
    // OfScalar makes a scalar even of an empty text or "~", so for a text setting "key=~" stores
    // "~" itself, where an unquoted ~ in a file is null and stores an empty text.
    const auto doc = YamlDocument::OfScalar(text);
    const YamlNode node = doc->Root();
    if (SetScalar(desc, f, slot, node)) return true;
    error = key + ": takes " + Wanted(desc, f) + ", not " + YamlReader::Describe(node);
    return false;
}

// Descends into sections but not into lists or maps, which are listed under their own key even
// when they hold records.
void CollectKeys(const RecordInfo& record, const std::string& path, std::vector<std::string>& out) {
    for (const auto& f : record.OwnFields()) {
        if (!f.serialized) continue;
        if (f.type->kind == ValueKind::Record) CollectKeys(*f.type->record, Dotted(path, f.name), out);
        else out.push_back(Dotted(path, f.name));
    }
}

}  // namespace

bool SettingsReader::ReadFileInto(const std::string& file, const RecordInfo& record, void* into, Diagnostics& diagnostics,
                                  ContentFiles* files) {
    ContentFiles own;
    // Without a shared cache a local one serves this single call, so the rest of the function is
    // the same either way.
    ContentFiles& from = files ? *files : own;
    if (!from.Text(file)) {
        diagnostics.Add(file, 1, 1, "cannot read the settings file");
        return false;
    }
    YamlReader yaml(file, diagnostics);
    // The count has to be taken before parsing, since `diagnostics` may already hold messages from
    // other readings; Finish gets it as the starting point.
    const size_t before = yaml.ErrorCount();
    std::shared_ptr<const YamlDocument> doc;
    if (!from.Parse(file, "the settings file", diagnostics, doc)) return false;
    FileReader(yaml).Root(record, into, doc->Root());
    return yaml.Finish(before);
}

// The content comes from `text` alone; `file` is passed on to the YamlReader and is not opened
// here.
bool SettingsReader::ReadTextInto(const std::string& file, const std::string& text, const RecordInfo& record, void* into,
                                  Diagnostics& diagnostics) {
    YamlReader yaml(file, diagnostics);
    const size_t before = yaml.ErrorCount();
    std::shared_ptr<const YamlDocument> doc;
    if (!yaml.Parse(text, doc)) return false;
    FileReader(yaml).Root(record, into, doc->Root());
    return yaml.Finish(before);
}

bool SettingsReader::AssignInto(std::string_view assignment, const RecordInfo& root, void* into, std::string& error) {
    // The first '=' ends the key, so the value may hold more of them: "a=b=c" sets `a` to "b=c".
    // Dots are split in the key only.
    const size_t eq = assignment.find('=');
    const std::vector<std::string> keys = Keys(root);
    const std::string example = keys.empty() ? "KEY" : keys.front();
    if (eq == std::string_view::npos || eq == 0) {
        error = std::string(assignment) + ": give KEY=VALUE, e.g. " + example + "=VALUE";
        return false;
    }
    const std::string key(assignment.substr(0, eq));
    const std::string text(assignment.substr(eq + 1));
    const std::vector<std::string> parts = Split(key, '.');
    // `record` and `slot` move down together: `slot` is always the object whose fields `record`
    // describes.
    const RecordInfo* record = &root;
    void* slot = into;
    std::string path;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty()) {
            error = key + ": not a setting; a key is a dotted path such as " + example;
            return false;
        }
        const FieldInfo* f = FindSetting(*record, parts[i]);
        if (!f) {
            error = key + ": " + Unknown(*record, path, parts[i]);
            return false;
        }
        path = Dotted(path, parts[i]);
        const TypeDesc* desc = f->type;
        void* at = f->address(slot);
        // A map's entries are named by the part that follows it.
        while (desc->kind == ValueKind::Map && i + 1 < parts.size()) {
            // Takes the next part as an entry's name, repeating for maps of maps. In
            // "remoteConfig.values.someKey=hello", `values` is part 1 and a map, so part 2 names
            // the entry, `at` becomes its slot and `last` then holds. If no part follows, the type
            // stays a map and SetText explains how to set an entry.
            path = Dotted(path, parts[++i]);
            at = desc->mapEntry(at, parts[i]);
            desc = desc->element;
        }
        const bool last = i + 1 == parts.size();
        if (desc->kind == ValueKind::Record) {
            if (last) {
                const std::vector<std::string> names = FieldNames(*desc->record);
                error = key + ": a section (" + Joined(names) + "); set one of its keys, e.g. " +
                        Dotted(key, names.empty() ? "KEY" : names.front()) + "=VALUE";
                return false;
            }
            record = desc->record;
            slot = at;
            continue;
        }
        // A list ends up here as well when more parts follow it, since its items cannot be
        // addressed by key.
        if (!last) {
            error = key + ": " + path + " is a single setting, with no keys of its own";
            return false;
        }
        return SetText(*desc, *f, at, text, key, error);
    }
    // Not reached: Split gives at least one part, and the last part returns inside the loop
    // whatever its type.
    return false;
}

std::vector<std::string> SettingsReader::Keys(const RecordInfo& record) {
    std::vector<std::string> keys;
    CollectKeys(record, "", keys);
    return keys;
}

// Looks at the record's own fields only, so sections within sections are not named, whereas Keys
// goes all the way down.
std::vector<std::string> SettingsReader::Sections(const RecordInfo& record) {
    std::vector<std::string> names;
    for (const auto& f : record.OwnFields())
        if (f.serialized && f.type->kind == ValueKind::Record) names.push_back(f.name);
    return names;
}

}  // namespace engine
