#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
// Compile and link failures throw GlError with the driver's log.

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/math/Math.h"

namespace rb::gl {

class GlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  unsigned id() const { return id_; }
  int Location(const char* name);

  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, Vec2 v);
  void Set(const char* name, Vec3 v);
  void Set(const char* name, Vec4 v);
  void Set(const char* name, const Mat4& m);

 private:
  unsigned id_ = 0;
  std::string name_;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace rb::gl
