/*
 * Checks and converts single JSON values for the level file. Each reader takes the enclosing
 * object, the key and the path of that object, fetches the value through Member or its own lookup,
 * checks type before range, and reports a bad value through Fail, which throws. Since Fail does
 * not return, the code after a check can rely on it. ReadPose and ReadBox are built from Member
 * and Vector, while NestingDepth works on the raw text before there is any JSON value.
 */
#include "scenes/city/LevelFields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace rb::level_fields {

namespace {

constexpr size_t kQuotedChars = 40;

// A stream drops trailing zeros, so a limit of 36000 reads "36000" in a message where
// std::to_string would give "36000.000000".
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Where a text holds a control character it may not: a byte below 32 other
// than a line break in a text (none at all in a name), or DEL.
std::string ControlCharacterIn(const std::string& text, bool lineBreaksAllowed) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the cast, a platform with signed char would see UTF-8 bytes above 127 as negative,
    // below 32, and refuse accented letters.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c < 32 && !(lineBreaksAllowed && c == '\n')) || c == 127)
      return "holds a control character (code " + std::to_string(c) + ") at byte " + std::to_string(i);
  }
  return {};
}

}  // namespace

void Fail(const std::string& field, const std::string& reason) { throw FieldError{field, reason}; }

// Top-level fields have an empty path: "" and "number" give "number", while "stages[2]" and
// "kills" give "stages[2].kills".
std::string Join(const std::string& field, const std::string& key) { return field.empty() ? key : field + "." + key; }

// The byte at the cut is the first one dropped. If a two-byte character fills bytes 39 and 40,
// byte 40 is a continuation byte, so the cut moves back to 39 and the whole character goes.
std::string Quoted(std::string_view text) {
  if (text.size() <= kQuotedChars) return "\"" + std::string(text) + "\"";
  // Cut at a character boundary, not inside a UTF-8 sequence.
  size_t cut = kQuotedChars;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// The reference points into the parsed document and is valid only as long as that document is.
const json& Member(const json& obj, const std::string& key, const std::string& field) {
  if (!obj.is_object()) Fail(field, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) Fail(Join(field, key), "is missing");
  return *it;
}

// Both limits are allowed values; a caller that must exclude one, such as zero seconds, tests for
// it afterwards.
double Number(const json& obj, const std::string& key, const std::string& field, double min, double max) {
  const json& v = Member(obj, key, field);
  std::string f = Join(field, key);
  if (!v.is_number()) Fail(f, "must be a number");
  double n = v.get<double>();
  if (!std::isfinite(n) || n < min || n > max)
    Fail(f, "is " + Number(n) + " but must be from " + Number(min) + " to " + Number(max));
  return n;
}

int Integer(const json& obj, const std::string& key, const std::string& field, int min, int max) {
  const json& v = Member(obj, key, field);
  std::string f = Join(field, key);
  // Goes by how the number is written: 3 passes, 3.0 is a floating-point value and fails.
  if (!v.is_number_integer()) Fail(f, "must be a whole number");
  // A whole number beyond the signed 64 bits arrives as unsigned.
  if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(INT64_MAX))
    Fail(f, "is too large: the most is " + std::to_string(max));
  // The range is tested in 64 bits, before the cast, so a value such as 4294967297 is refused
  // instead of wrapping round to 1.
  long long n = v.get<long long>();
  if (n < min || n > max)
    Fail(f, "is " + std::to_string(n) + " but must be from " + std::to_string(min) + " to " + std::to_string(max));
  return static_cast<int>(n);
}

// An optional text that is missing comes back as "", the same as one that is present but empty.
// The size of maxBytes also decides on line breaks: a limit above kMaxNameBytes allows them.
std::string Text(const json& obj, const std::string& key, const std::string& field, bool required, size_t maxBytes) {
  std::string f = Join(field, key);
  if (!obj.is_object()) Fail(field, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) Fail(f, "is missing");
    return {};
  }
  if (!it->is_string()) Fail(f, "must be a string");
  const std::string& text = it->get_ref<const std::string&>();
  if (text.size() > maxBytes)
    Fail(f, "is " + std::to_string(text.size()) + " bytes long; the most is " + std::to_string(maxBytes));
  if (std::string bad = ControlCharacterIn(text, maxBytes > kMaxNameBytes); !bad.empty()) Fail(f, bad);
  return text;
}

std::string Name(const json& obj, const std::string& key, const std::string& field) {
  return Text(obj, key, field, true, kMaxNameBytes);
}

bool Flag(const json& obj, const std::string& key, const std::string& field) {
  const json& v = Member(obj, key, field);
  if (!v.is_boolean()) Fail(Join(field, key), "must be true or false");
  return v.get<bool>();
}

const json& Array(const json& obj, const std::string& key, const std::string& field, size_t minSize, size_t maxSize) {
  const json& v = Member(obj, key, field);
  std::string f = Join(field, key);
  if (!v.is_array()) Fail(f, "must be a list");
  if (v.size() < minSize)
    Fail(f, "needs at least " + std::to_string(minSize) + " entries, has " + std::to_string(v.size()));
  if (v.size() > maxSize)
    Fail(f, "has " + std::to_string(v.size()) + " entries; the most is " + std::to_string(maxSize));
  return v;
}

Vec3 Vector(const json& v, const std::string& field, float limit) {
  // The count is checked first, so the loop below can index 0 to 2 without a further test.
  if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
    Fail(field, "must be three numbers [x, y, z]");
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    double n = v[static_cast<size_t>(i)].get<double>();
    if (!std::isfinite(n) || std::abs(n) > limit)
      Fail(field, "has " + Number(n) + "; each number must be from -" + Number(limit) + " to " + Number(limit));
    out[i] = static_cast<float>(n);
  }
  return out;
}

// Position is required; without "rotation" the pose keeps its default one, but a rotation that is
// present must be valid.
Pose ReadPose(const json& obj, const std::string& field) {
  Pose pose;
  pose.position = Vector(Member(obj, "position", field), Join(field, "position"), kMaxWorldOffset);
  if (obj.contains("rotation")) pose.rotation = Vector(obj.at("rotation"), Join(field, "rotation"), kMaxAngle);
  return pose;
}

Box ReadBox(const json& obj, const std::string& field) {
  Box box;
  box.position = Vector(Member(obj, "position", field), Join(field, "position"), kMaxWorldOffset);
  box.size = Vector(Member(obj, "size", field), Join(field, "size"), kMaxPlayAreaWidth);
  // Vector accepts either sign, so zero and negative sizes have to be refused here; the play-area
  // checks take half the size on each side of the centre and need it positive.
  if (box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0)
    Fail(Join(field, "size"), "must be three positive numbers");
  return box;
}

// Counts brackets outside strings only: {"a": [1, "[["]} gives 2. Tracking the escape keeps a \"
// inside a string from ending it. Unbalanced brackets are not reported here; the parser refuses
// them later.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{')
      deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}')
      --depth;
  }
  return deepest;
}

}  // namespace rb::level_fields
