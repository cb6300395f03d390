/*
 * Puts default-built values into the player's global objects, reusing one Strategy_Context between
 * calls.
 */
#include "harness/player_reset.h"

#include "decision/decision.h"
#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/timer.h"
#include "walk/nao.h"
#include "walk/naowalk.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace fuzzharness {

void ResetPlayer() {
  Strategy_Context* context = wm.strategy_container;
  if (context == nullptr) context = new Strategy_Context();
  *context = Strategy_Context();
  wm = WorldModel();
  // The assignment to wm also replaced this pointer, so the saved one is put back.
  wm.strategy_container = context;
  SenseParse = MsgParse();
  wm.SetTeamName("Alpha");
  ACT = ActHandle();
  decision = Decision();
  timer = Timer();
  gNao = Nao();
  naowalk = NaoWalk();
}

}  // namespace fuzzharness
