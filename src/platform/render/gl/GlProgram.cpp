/*
 * Builds a shader program from two sources and sets its uniforms by name. The constructor compiles
 * both stages and links them, releasing what it made so far before it throws. The program id has
 * one owner: a move hands it over and leaves 0 behind. Use must come before Set, since glUniform
 * calls act on the current program.
 */
#include "platform/render/gl/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/GlApi.h"

namespace rb::gl {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the ending zero and is 0 when there is no log; the single zeroed
  // byte kept then still gives a valid empty string.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return std::string(log.data());
}

GLuint Compile(const std::string& program, GLenum kind, const std::string& source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::string log = ShaderLog(shader);
    glDeleteShader(shader);
    throw GlError("the " + std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of \"" + program +
                  "\" did not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource)
    : name_(name) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // No destructor runs when a constructor throws, so the vertex shader is deleted here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Shaders still attached are only marked for deletion and go with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    glDeleteProgram(id_);
    id_ = 0;
    throw GlError("the shader program \"" + name + "\" did not link: " + std::string(log.data()));
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(other.id_), name_(std::move(other.name_)), locations_(std::move(other.locations_)) {
  other.id_ = 0;
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = other.id_;
    name_ = std::move(other.name_);
    locations_ = std::move(other.locations_);
    other.id_ = 0;
  }
  return *this;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(id_, name);
  // A name the program lacks gives -1, cached as well; glUniform calls ignore that location, so
  // setting it does nothing.
  locations_.emplace(name, loc);
  return loc;
}

void GlProgram::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void GlProgram::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void GlProgram::Set(const char* name, Vec2 v) { glUniform2f(Location(name), v.x, v.y); }
void GlProgram::Set(const char* name, Vec3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void GlProgram::Set(const char* name, Vec4 v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
void GlProgram::Set(const char* name, const Mat4& m) {
  // GL_FALSE means no transpose: glm stores columns first, as GL expects.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace rb::gl
