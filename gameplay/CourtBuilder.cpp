/*
 * Assembles the whole court in a world: camera, input, backgrounds, effect pools, basket, shooter,
 * walls, spawner and displays. Build makes the shared managers first, then the pieces under the
 * play root, and joins them at the end, when all the objects they point to exist. The helpers each
 * build one subtree and set the pointers its controller needs. What the caller needs later comes
 * back in a Court.
 */
#include "gameplay/CourtBuilder.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "framework/EffectManager.h"
#include "game/GameControl.h"
#include "gameplay/BackgroundManager.h"
#include "gameplay/BallControl.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/CatchPoints.h"
#include "gameplay/CameraFit.h"
#include "gameplay/CourtLayout.h"
#include "gameplay/DieZone.h"
#include "gameplay/GridSlowDownBall.h"
#include "gameplay/HumanControl.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/PerfectControl.h"
#include "gameplay/PlayHud.h"
#include "gameplay/ResourcesManager.h"
#include "gameplay/Scoreboard.h"
#include "gameplay/SlideInputControl.h"
#include "gameplay/SubtractLifeZone.h"
#include "gameplay/TriggerAnimSide.h"
#include "gameplay/WorldSprite.h"

namespace CourtBuilder {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace L = CourtLayout;

// Draw layers of the world, back to front.
constexpr int kLayerBackdrop = -100;
constexpr int kLayerCourt = -50;
constexpr int kLayerShooter = 0;
// The basket is drawn in two halves with the balls' layer between them, so a caught ball is seen
// going down inside it.
constexpr int kLayerBasketBack = 5;
// The gaps around this layer are in use: dust, flames and trail take 7, 8 and 9, and the tongues
// of fire take 11. Moving a neighbouring layer closer would mix them up.
constexpr int kLayerBall = 10;
constexpr int kLayerBasketFront = 15;
constexpr int kLayerEffects = 20;

// The position is local to the parent, so children of the basket or of a background are placed
// relative to it.
GameObject& Child(engine::World& world, const char* name, GameObject* parent, Vec3 at = {}) {
  GameObject& object = world.CreateObject(name, parent);
  object.GetTransform().SetLocalPosition(at);
  return object;
}

WorldSprite& Sprite(GameObject& object, const char* file, Vec2 size, int layer) {
  return object.AddComponent<WorldSprite>(file, size, layer);
}

// Solid parts and triggers share the court category, which the balls' collision mask lets through.
engine::ColliderDef Solid(float bounciness = 0.2f) {
  return {.friction = 0.3f, .bounciness = bounciness, .categoryBits = kCourtCategory};
}

// Reports a ball's contact without deflecting it.
engine::ColliderDef Trigger() { return {.isTrigger = true, .categoryBits = kCourtCategory}; }

// Builds one background for each entry of the looks table and adds it to the manager in the
// table's order. Each stacks its parts on the same few layers from kLayerBackdrop up.
BackgroundManager& BuildBackgrounds(engine::World& world) {
  GameObject& managerObject = world.CreateObject("Backgrounds");
  auto& manager = managerObject.AddComponent<BackgroundManager>();
  struct Look {
    const char* art;
    std::vector<Color> top;
    std::vector<Color> bottom;
    bool scoreboard = false;  // the art has a board to write the song and the score on
  };
  const Look looks[] = {
      {"art/court/bg_arena.svg",
       {Color::Hex(0x1d2b64), Color::Hex(0x31145c), Color::Hex(0x0b3d5c), Color::Hex(0x000000)},
       {Color::Hex(0xf8cdda), Color::Hex(0xffb88c), Color::Hex(0x8fd3f4), Color::Hex(0xc2e59c)},
       true},
      {"art/court/bg_street.svg",
       {Color::Hex(0x0f2027), Color::Hex(0x203a43), Color::Hex(0x2c5364), Color::Hex(0x000000)},
       {Color::Hex(0xff7e5f), Color::Hex(0xfeb47b), Color::Hex(0x86fde8), Color::Hex(0xacb6e5)}},
      {"art/court/bg_beach.svg",
       {Color::Hex(0x2b5876), Color::Hex(0x4e4376), Color::Hex(0x134e5e), Color::Hex(0x000000)},
       {Color::Hex(0xffd194), Color::Hex(0x70e1f5), Color::Hex(0xf7bb97), Color::Hex(0xa8e063)}},
  };
  int index = 0;
  for (const Look& look : looks) {
    // The parent stands at the camera's height, so the offsets of the art and the board below are
    // measured from the middle of the view.
    GameObject& bg = Child(world, "Background", &managerObject, {0, L::kCameraCentre.y, 0});
    // Replaces the shared name with a numbered one: Background0, Background1, Background2.
    bg.SetName(engine::Concat("Background", index++));
    auto& control = bg.AddComponent<BackgroundControl>();
    auto& colours = bg.AddComponent<BackGroundChangeColor>();
    colours.colorListTop = look.top;
    colours.colorList = look.bottom;
    colours.colorTop = look.top.front();
    colours.layer = kLayerBackdrop;
    // The gradient fading in sits at -98, over the first art at -99 and under the second at -97.
    // This way a colour change never covers the picture.
    colours.fadeInLayer = kLayerBackdrop + 2;
    control.bgChangeColor = &colours;
    GameObject& art = Child(world, "Art", &bg, {0, -0.6f, 0});
    Sprite(art, look.art, {6.4f, 11.4f}, kLayerBackdrop + 1);
    // The art again, over the gradient of a colour fading in (the cached group leaves it out
    // while none is).
    Sprite(art, look.art, {6.4f, 11.4f}, kLayerBackdrop + 3);
    // The range handed over runs from -100 to -97, both gradients and both arts. The scoreboard's
    // layer, -96, lies outside it.
    control.art = &art;
    control.firstLayer = kLayerBackdrop;
    control.lastLayer = kLayerBackdrop + 3;
    control.fadeInFirstLayer = kLayerBackdrop + 2;
    // The pulse scales the background's cached picture, not the art's own size.
    GameObject& pulseObject = Child(world, "Pulse", &bg);
    auto& pulse = pulseObject.AddComponent<engine::ScaleTween>();
    // Starts 3% larger and settles at normal size, so a finished pulse leaves the background as it
    // was.
    pulse.from = {1.03f, 1.03f, 1};
    pulse.to = Vec3::One();
    pulse.duration = 0.25;
    pulse.ease = engine::Ease::QuadOut;
    control.twS = &pulse;
    if (look.scoreboard) {
      // The arena's board: its screen spans x -1.34..1.34, y 4.78..3.56 of the world.
      GameObject& board = Child(world, "Scoreboard", &bg, {0, 4.17f - L::kCameraCentre.y, 0});
      // Its centre is the middle of the board's screen, (4.78 + 3.56) / 2 = 4.17, less the
      // camera's height that the parent already adds.
      auto& scoreboard = board.AddComponent<Scoreboard>();
      scoreboard.layer = kLayerBackdrop + 4;
      scoreboard.titleY = 0.37f;
      scoreboard.scoreY = -0.25f;
      // Narrower than the board's screen, which is 2.68 wide.
      scoreboard.width = 2.45f;
      // Set just for a look with a board; Build tests this pointer before it uses it.
      manager.scoreboard = &scoreboard;
    }
    manager.arrayBackground.emplace_back(&control);
  }
  return manager;
}

// Makes the inactive pattern for one kind of ball. The star differs in its art, its trail colours
// and an extra pop tween, and it takes no skins. The spawner must exist already, since the ball's
// controller keeps a pointer to it.
GameObject& BuildBallTemplate(engine::World& world, bool star, BallCreatorControl& spawner,
                              const std::vector<std::string>& skins) {
  GameObject& ball = world.CreateObject(star ? "StarBall" : "Ball");
  ball.SetTag(BallControl::kTag);
  // The mass is set, not taken from the collider: during the ball's first second its collider
  // is off, and Box2D 2.4 gives a body without shapes no mass, so gravity would not act on it.
  // Drawn between its last two steps at the frame's time, so it moves evenly at any frame
  // rate and is seen at the catch height on its note.
  ball.AddComponent<engine::Rigidbody2D>(engine::BodyDef{
      .mass = 0.6f, .gravityScale = L::kBallGravityScale, .linearDamping = L::kBallDrag, .interpolate = true});
  // The mask clears the ball category and keeps the other bits, so balls pass through one another
  // but still meet the basket, the walls and the triggers.
  auto& collider = ball.AddComponent<engine::CircleCollider2D>(
      L::kBallRadius, engine::ColliderDef{.friction = 0.3f,
                                          .bounciness = 0.4f,
                                          .density = 1,
                                          .categoryBits = kBallCategory,
                                          .maskBits = static_cast<std::uint16_t>(0xFFFF & ~kBallCategory)});
  auto& control = ball.AddComponent<BallControl>();
  control.isStar = star;
  control.spawner = &spawner;
  control.colliderr = &collider;
  // The picture is a child of its own, so the tweens placed on it fade and scale the art without
  // touching the body or its collider.
  GameObject& look = Child(world, "Look", &ball);
  // Drawn at 2.1 radii, 5% wider than the collider's diameter.
  auto& sprite = Sprite(look, star ? "art/balls/star_ball.svg" : "art/balls/ball_00.svg",
                        {L::kBallRadius * 2.1f, L::kBallRadius * 2.1f}, kLayerBall);
  if (!star) sprite.alternateFiles = skins;  // the skin picked in the shop replaces it
  control.sprite_ball = &sprite;
  // Waits 0.15 seconds and then fades for 0.35, so the ball is gone half a second after the tween
  // starts.
  auto& fade = look.AddComponent<engine::AlphaTween>();
  fade.from = 1;
  fade.to = 0;
  fade.duration = 0.35;
  fade.delay = 0.15;
  control.twA = &fade;
  // Plain balls get no pop, so their twS keeps its default value.
  if (star) {
    auto& pop = look.AddComponent<engine::ScaleTween>();
    pop.from = Vec3::One();
    pop.to = {1.8f, 1.8f, 1};
    pop.duration = 0.3;
    pop.ease = engine::Ease::QuartOut;
    control.twS = &pop;
  }
  // Tapers to nothing in both width and alpha, so the tail has no visible end. It lies one layer
  // under the ball.
  auto& trail = ball.AddComponent<engine::TrailRenderer>(engine::TrailSettings{
      .time = 0.25,
      .minVertexDistance = 0.04f,
      .startWidth = L::kBallRadius * 1.6f,
      .endWidth = 0,
      .startColor = star ? Color::Hex(0xfff3a0, 0.8f) : Color::Hex(0xffffff, 0.55f),
      .endColor = star ? Color::Hex(0xffc400, 0) : Color::Hex(0x9fd8ff, 0),
      .layer = {.layer = kLayerBall - 1}});
  control.trail = &trail;
  // The streak's fire: flames that keep up with the ball (most of its velocity), rise a
  // little against its gravity and burn out behind it in a short comet tail; a few small
  // tongues lick over the front of the ball.
  GameObject& fire = Child(world, "Fire", &ball);
  // At 90 a second and at most 0.38 seconds each, about 34 flames live at once, under the cap of
  // 48. Raising the rate or the lifetime beyond that cap would thin the fire. It shares the ball's
  // drag, and its slightly weaker gravity is what makes it rise against the ball.
  auto& flames = fire.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
      .looping = true,
      .playOnAwake = false,
      .rateOverTime = 90,
      .spreadAngle = 360,
      .radius = L::kBallRadius * 0.6f,
      .lifetime = {0.2f, 0.38f},
      .speed = {0.1f, 0.45f},
      .size = {0.44f, 0.68f},
      .endSize = 0.3f,
      .startColor = Color::Hex(0xfff2a0),
      .endColor = Color::Hex(0xff2a00, 0),
      .gravityScale = L::kBallGravityScale - 0.3f,
      .drag = L::kBallDrag,
      .inheritVelocity = 0.85f,
      .maxParticles = 48,
      .sprite = "art/effects/fire.svg",
      .layer = {.layer = kLayerBall - 2}});
  GameObject& tongues = Child(world, "Tongues", &fire);
  // About 7 live at once (30 x 0.22), within the cap of 12. Their higher share of the ball's
  // velocity keeps them closer to it than the flames behind.
  tongues.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
      .looping = true,
      .playOnAwake = false,
      .rateOverTime = 30,
      .spreadAngle = 360,
      .radius = L::kBallRadius * 0.8f,
      .lifetime = {0.12f, 0.22f},
      .speed = {0.2f, 0.5f},
      .size = {0.16f, 0.28f},
      .endSize = 0.4f,
      .startColor = Color::Hex(0xffffff, 0.85f),
      .endColor = Color::Hex(0xff8a00, 0),
      .gravityScale = L::kBallGravityScale - 0.3f,
      .drag = L::kBallDrag,
      .inheritVelocity = 0.95f,
      .maxParticles = 12,
      .sprite = "art/effects/fire.svg",
      .layer = {.layer = kLayerBall + 1}});
  // The controller is given the flames alone; the tongues hang under the same Fire object.
  control.particle_fire = &flames;
  GameObject& dust = Child(world, "Dust", &ball);
  // Runs from the start, where the fire waits to be played. It inherits no velocity here, so the
  // specks stay behind and mark the path.
  auto& dustFx = dust.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
      .looping = true,
      .playOnAwake = true,
      .rateOverTime = 14,
      .spreadAngle = 360,
      .radius = L::kBallRadius * 0.5f,
      .lifetime = {0.3f, 0.5f},
      .speed = {0.05f, 0.2f},
      .size = {0.05f, 0.09f},
      .endSize = 0.3f,
      .startColor = Color::Hex(0xffffff, 0.5f),
      .endColor = Color::Hex(0xffffff, 0),
      .maxParticles = 16,
      .sprite = "art/effects/dust.svg",
      .layer = {.layer = kLayerBall - 3}});
  control.particle_trail_dust = &dustFx;
  // Switched off once complete, so the pattern itself does not fall, get drawn or touch the
  // basket.
  ball.SetActive(false);
  return ball;
}

// A perfect's burst: a gold ring of sparks thrown wide, over the catch's own burst.
GameObject& BuildPerfectEffect(engine::World& world, GameObject& parent) {
  // BasketControl asks EffectManager for this effect by the same string, so a new name has to be
  // changed in both places.
  GameObject& fx = Child(world, "PerfectEffect", &parent);
  // One burst of 28 sparks, under the cap of 32, with no steady flow. The longest spark lives 0.7
  // seconds, as long as the emitter's duration.
  auto& burst = fx.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
      .duration = 0.7,
      .looping = false,
      .playOnAwake = false,
      .rateOverTime = 0,
      .bursts = {{.time = 0, .count = 28}},
      .emitAngle = 90,
      .spreadAngle = 360,
      .radius = 0.15f,
      .lifetime = {0.4f, 0.7f},
      .speed = {2.6f, 4.4f},
      .size = {0.12f, 0.22f},
      .endSize = 0.15f,
      .startColor = Color::Hex(0xfff3a0),
      .endColor = Color::Hex(0xff9d00, 0),
      .gravityScale = 0.35f,
      .drag = 2.5f,
      .maxParticles = 32,
      .sprite = "art/effects/star_burst.svg",
      .layer = {.layer = kLayerEffects}});
  // The pool component needs to know its emitter, so it is set here, before the object is listed
  // as a template.
  auto& pool = fx.AddComponent<PoolParticle>();
  pool.particle = &burst;
  return fx;
}

// Builds both catch bursts from one set of settings. A plain catch throws 16 small sparks over 150
// degrees; a star throws 26 larger, faster ones all round. The name has to match the string that
// Score passes to EffectManager::Create.
GameObject& BuildEffect(engine::World& world, GameObject& parent, const char* name, bool star) {
  GameObject& fx = Child(world, name, &parent);
  auto& burst = fx.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
      .duration = 0.6,
      .looping = false,
      .playOnAwake = false,
      .rateOverTime = 0,
      .bursts = {{.time = 0, .count = star ? 26 : 16}},
      .emitAngle = 90,
      .spreadAngle = star ? 360.0f : 150.0f,
      .lifetime = {0.35f, 0.6f},
      .speed = star ? engine::FloatRange{2.0f, 4.0f} : engine::FloatRange{1.5f, 3.2f},
      .size = star ? engine::FloatRange{0.14f, 0.24f} : engine::FloatRange{0.08f, 0.16f},
      .endSize = 0.2f,
      .startColor = star ? Color::Hex(0xffe45c) : Color::Hex(0xffffff),
      .endColor = star ? Color::Hex(0xff9d00, 0) : Color::Hex(0x7fd7ff, 0),
      .gravityScale = 0.6f,
      .drag = 1.5f,
      .maxParticles = 32,
      .sprite = star ? "art/effects/star_burst.svg" : "art/effects/catch_burst.svg",
      .layer = {.layer = kLayerEffects}});
  auto& pool = fx.AddComponent<PoolParticle>();
  pool.particle = &burst;
  return fx;
}

void BuildEffects(engine::World& world) {
  GameObject& managerObject = world.CreateObject("EffectManager");
  auto& manager = managerObject.AddComponent<EffectManager>();
  // A manager that is not the current instance gets no templates, so the effects are not built a
  // second time.
  if (EffectManager::Instance() != &manager) return;  // the pool of an earlier scene lives on
  GameObject& templates = Child(world, "Templates", &managerObject);
  manager.infoPoolList.push_back({.item = &BuildEffect(world, templates, "JumpEffect", false), .poolCount = 8});
  manager.infoPoolList.push_back({.item = &BuildEffect(world, templates, "StarEffect", true), .poolCount = 3});
  // A perfect adds this burst to the plain or star one of the same catch, so it draws on a pool of
  // its own.
  manager.infoPoolList.push_back({.item = &BuildPerfectEffect(world, templates), .poolCount = 4});
}

// The basket is one moving parent whose colliders and art are children placed relative to it, so
// they all travel when BasketControl sets its position. It starts at x 0.95, halfway between that
// class's default ends of -0.5 and 2.4.
GameObject& BuildBasket(engine::World& world, GameObject& root) {
  GameObject& basket = Child(world, "Basket", &root, {0.95f, L::kBasketY, 0});
  // Kinematic, so neither gravity nor the impact of a ball shifts it; its place comes from
  // BasketControl alone.
  basket.AddComponent<engine::Rigidbody2D>(engine::BodyDef{.type = engine::BodyType::Kinematic});
  auto& control = basket.AddComponent<BasketControl>();
  // The court's own ends replace the defaults of the class and bound both the stick and the drag.
  control.left = L::kBasketLeft;
  control.right = L::kBasketRight;

  // The catch trigger: a ball's centre touches its top at the catch height.
  const float bottom = 0.25f - L::kBasketY;
  // Subtracting the basket's height turns world heights into local ones. The bottom, at world
  // 0.25, lies just above the 0.2 that OnTriggerEnter2D uses to tell a catch from a miss.
  const float top = L::kTriggerTop - L::kBasketY;
  GameObject& trigger = Child(world, "Trigger", &basket);
  // The box is centred on its offset, so halfway between bottom and top makes it span exactly
  // those two heights.
  trigger.AddComponent<engine::BoxCollider2D>(Vec2{L::kTriggerWidth, top - bottom}, 0.0f, Trigger())
      .SetOffset({0, (top + bottom) / 2});
  // The rim posts and the basket's sides are solid.
  const float rimY = L::kTriggerTop - L::kBasketY - L::kRimRadius;
  // One pass for each side: the sign mirrors the x position and the tilt, so the walls lean 12
  // degrees in opposite directions. The posts' centres lie one radius below the trigger's top,
  // which brings their tops level with it.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& post = Child(world, side < 0 ? "RimLeft" : "RimRight", &basket, {side * L::kRimHalfWidth, rimY, 0});
    post.AddComponent<engine::CircleCollider2D>(L::kRimRadius, Solid(0.3f));
    GameObject& wall = Child(world, side < 0 ? "SideLeft" : "SideRight", &basket, {side * 0.3f, -0.1f, 0});
    wall.AddComponent<engine::BoxCollider2D>(Vec2{0.05f, 0.3f}, side * 12.0f, Solid(0.3f));
  }
  GameObject& net = Child(world, "Net", &basket, {0, -0.22f, 0});
  // A trigger, so a ball falls on through the net while GridSlowDownBall on the same object gets
  // the contact.
  net.AddComponent<engine::BoxCollider2D>(Vec2{0.5f, 0.25f}, 0.0f, Trigger());
  net.AddComponent<GridSlowDownBall>();

  GameObject& back = Child(world, "Back", &basket);
  // Back and front have the same size and origin, so the two pictures line up as one basket.
  Sprite(back, "art/court/basket_back.svg", {0.9f, 0.75f}, kLayerBasketBack);
  GameObject& front = Child(world, "Front", &basket);
  auto& frontSprite = Sprite(front, "art/court/basket_front.svg", {0.9f, 0.75f}, kLayerBasketFront);
  (void)frontSprite;
  auto& pulse = front.AddComponent<engine::ScaleTween>();
  // Squashed wide and low at first, then easing back to normal. The back's tween below does the
  // same more gently.
  pulse.from = {1.15f, 0.85f, 1};
  pulse.to = Vec3::One();
  pulse.duration = 0.3;
  pulse.ease = engine::Ease::QuartOut;
  // A catch through the trigger restarts all three basket tweens, while one off the rim restarts
  // only the colour flash.
  control.twS = &pulse;
  auto& flash = front.AddComponent<engine::ColorTween>();
  flash.from = Color::Hex(0xfff2a8);
  // Ends on white, which leaves the art in its own colours.
  flash.to = Color{1, 1, 1, 1};
  flash.duration = 0.3;
  control.twC = &flash;
  auto& bounce = back.AddComponent<engine::ScaleTween>();
  bounce.from = {1.1f, 0.9f, 1};
  bounce.to = Vec3::One();
  bounce.duration = 0.3;
  bounce.ease = engine::Ease::QuartOut;
  control.anim_ball = &bounce;
  return basket;
}

}  // namespace

// Both pointers may be null: without playRoot a "Play" object is made, and without hub the court
// is still wired up but has no game controller. The camera, input, backgrounds and effects are
// created outside the play root, so they do not depend on its state.
Court Build(engine::World& world, GameControl* hub, GameObject* playRoot) {
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  (void)physics;  // the world keeps its default gravity (0, -9.81): balls scale it

  Court court;
  world.CreateObject("Camera").AddComponent<ScaleCameraView>();
  // Made before the spawner's templates, which take their skins from its ballList.
  const auto& resources = world.CreateObject("Resources").AddComponent<ResourcesManager>();
  court.slide = &world.CreateObject("SlideInput").AddComponent<SlideInputControl>();
  court.backgrounds = &BuildBackgrounds(world);
  BuildEffects(world);

  court.root = playRoot ? playRoot : &world.CreateObject("Play");
  GameObject& root = *court.root;

  GameObject& floorArt = Child(world, "CourtArt", &root, {0, L::kFloorY - 0.55f, 0});
  // Centred 0.55 below the floor height and 1.6 high, so it reaches from 0.25 above that height to
  // 1.35 below it.
  Sprite(floorArt, "art/court/court.svg", {6.4f, 1.6f}, kLayerCourt);
  // The boards in front of the sideline reach below the bottom of the tallest phone screens.
  GameObject& apron = Child(world, "CourtApron", &root, {0, L::kFloorY - 1.35f - 1.5f, 0});
  // The apron is 3 high, so the extra 1.5 in its position puts its top edge 1.35 below the floor
  // height, exactly where the court art ends.
  Sprite(apron, "art/court/court_apron.svg", {6.4f, 3.0f}, kLayerCourt);

  // The shooter and the launch point of every ball.
  GameObject& shooter = Child(world, "Shooter", &root, {HumanControl::kLeft, L::kShooterY, 0});
  auto& human = shooter.AddComponent<HumanControl>();
  human.animator = &Sprite(shooter, human.poseIdle.c_str(), {0.95f, 2.2f}, kLayerShooter);
  // The throwing pose is listed as an alternate of the same sprite, so a throw can change the
  // picture without a second object.
  human.animator->alternateFiles = {human.poseThrow};
  // Drawn a little right of where he stands, so that at the left end of his walk his arm
  // stays on screen; the throws do not start from him (see LaunchPoint).
  human.animator->offset = {L::kShooterDrawnRight, 0};
  court.shooter = &human;
  GameObject& anchor = Child(world, "LaunchPoint", &root, L::kAnchor);

  GameObject& basketObject = BuildBasket(world, root);
  // BuildBasket always adds this component, so the result is used without a null test.
  BasketControl& basket = *basketObject.GetComponent<BasketControl>();
  court.basket = &basket;

  // Floor (a life), the pit (destroys), the side walls.
  GameObject& floor = Child(world, "Floor", &root, {0, L::kFloorY, 0});
  // Wider than the view and a trigger, so a missed ball is reported here and keeps falling toward
  // the pit.
  floor.AddComponent<engine::BoxCollider2D>(Vec2{8, 0.3f}, 0.0f, Trigger());
  floor.AddComponent<SubtractLifeZone>().basket = &basket;
  GameObject& pit = Child(world, "Pit", &root, {0, L::kPitY, 0});
  // Far wider than the floor, so balls that have strayed sideways still land in it.
  pit.AddComponent<engine::BoxCollider2D>(Vec2{60, 1}, 0.0f, Trigger());
  pit.AddComponent<DieZone>();
  // Puts the walls 0.05 outside the visible edge, out of sight.
  const float half = L::kVisibleWidth / 2 + 0.05f;
  GameObject& leftWall = Child(world, "WallLeft", &root, {-half, 0, 0});
  // The edge runs from the floor height up to 12. It is bouncier than the rim, 0.5 against 0.3.
  leftWall.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{0, L::kFloorY}, {0, 12}}, Solid(0.5f));
  leftWall.AddComponent<TriggerAnimLeftSide>();
  GameObject& rightWall = Child(world, "WallRight", &root, {half, 0, 0});
  rightWall.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{0, L::kFloorY}, {0, 12}}, Solid(0.5f));
  rightWall.AddComponent<TriggerAnimRightSide>();

  // The spawner and its templates.
  GameObject& spawnerObject = Child(world, "BallCreator", &root);
  // Created ahead of the ball templates, because both store a pointer to it.
  auto& spawner = spawnerObject.AddComponent<BallCreatorControl>();
  // Travel time and launch speed belong with the gravity scale and drag given to the balls.
  // Changing one alone shifts the moment a ball comes down to the catch height, and with it the
  // match to the note.
  spawner.timetravel = L::kTravelTime;
  spawner.force = {0, L::kLaunchSpeedY};
  spawner.anchorPos = &anchor;
  spawner.pf_ball = &BuildBallTemplate(world, false, spawner, resources.ballList);
  // Receives the same skins as the plain ball, but the star template leaves them unused.
  spawner.pf_star = &BuildBallTemplate(world, true, spawner, resources.ballList);
  court.spawner = &spawner;

  // Progress bar, streak display and the score text on the canvas.
  auto& progress = Child(world, "LevelProgress", &root).AddComponent<LevelProgress>();
  court.progress = &progress;
  auto& perfect = Child(world, "Perfect", &root).AddComponent<PerfectControl>();
  basket.perpectControl = &perfect;
  court.hud = &Child(world, "PlayHud", &root).AddComponent<PlayHud>();
  auto& rewards = Child(world, "CatchPoints", &root).AddComponent<CatchPoints>();
  // One layer above the effects, so a burst at the same catch does not hide the points.
  rewards.layer = kLayerEffects + 1;
  basket.catchPoints = &rewards;
  // Exists only if one of the looks has a board. It is joined here because the backgrounds are
  // built before the basket.
  if (court.backgrounds->scoreboard) court.backgrounds->scoreboard->basket = &basket;

  // The pieces that work together.
  spawner.basket = &basket;
  spawner.human = &human;
  spawner.levelProgress = &progress;
  // May be null; BasketControl tests its own copy before it switches the game's state.
  spawner.game = hub;
  basket.spawner = &spawner;
  basket.game = hub;
  human.spawner = &spawner;
  // Gives the game controller its side of the links, including the play root as go_play. Without a
  // hub, the pieces still know one another.
  if (hub) {
    hub->basketControl = &basket;
    hub->humanControl = &human;
    hub->levelProgress = &progress;
    hub->go_play = &root;
  }
  return court;
}

}  // namespace CourtBuilder
