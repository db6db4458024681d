#pragma once
// A template object: a name plus a builder that fills in a fresh root object.
// A prefab's address is its identity (the object pool groups copies by it), so
// prefabs live as long as the program: define them as statics or in a registry.

#include <functional>
#include <string>

namespace rb {

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
};

}  // namespace rb
