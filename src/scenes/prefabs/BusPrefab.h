#pragma once
// The player's transforming bus as the gameplay scene places it: a yellow city
// bus tagged "Player" that drives on four wheels and flies on eight display
// wheels folded into rotors, with its side machine guns, folding wings, a
// roof gunner for the handle gun, grenade and rocket launchers, the main and
// missile cameras, the transformation and flight sounds, and its on-screen
// controls (drive stick, flight and lift sticks, fire, grenade, rocket and
// mode buttons) on a canvas of their own below the mission screens.
//
// Objects are named after the fields of FlyingBusFunctions that hold them
// ("BusPlayer/Body/LeftMachineGun", "BusPlayer/VisibleWheels"), buttons after
// the operation they call ("BusControls/AirMode", "BusControls/FireRocket").

#include "platform/core/Scene.h"

namespace rb {

class GameManager;

// Builds the bus (inactive until the game manager places it) and its
// controls, and gives the game manager its camera effect and missile camera.
// The transformation sounds pause `music` while they play; with none given
// the bus brings its own mission music ("BGM"), on when the music is on.
GameObject& BuildBusPrefab(Scene& scene, GameManager& gm, GameObject* music = nullptr);

// The bus alone, for scenes without a mission (tests, showcases): no game
// manager to hand the cameras to. The object is active.
GameObject& BuildBusPrefab(Scene& scene, GameObject* music = nullptr);

// The mission music: "BGM", the first child of a "MusicGate" that starts it
// when the music is switched on. It plays on as a quiet bed through the
// start, pause and end screens. Returns the music player.
GameObject& BuildMissionMusic(Scene& scene);

// The weapon services the bus's launchers use (object pool, target finder,
// camera shake), once per scene; an object without components when the
// weapon system is not part of the build.
GameObject& BuildWeaponServices(Scene& scene);

}  // namespace rb
