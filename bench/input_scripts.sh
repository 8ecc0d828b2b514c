# Input scripts that reach and play each screen of the game, shared by the benchmarks (sourced, not run).
# Each function prints a script for `kokmelo --input` on standard output. The caller sets `frames`, the length of the
# measured part; `at` is the next free frame and `lead` the frame at which the measured screen begins (both set by
# each screen's function).
at=0
lead=0

# Taps each button in turn: down for two frames, six frames apart.
taps() {
  local button
  for button in "$@"; do
    echo "$at $button"
    echo "$((at + 2)) -"
    at=$((at + 6))
  done
}

# A quicker tap, as a player in a game: three frames each.
quick() {
  echo "$at $1"
  echo "$((at + 2)) -"
  at=$((at + 3))
}

# The menu's items: START, GAME TYPE, LEVEL, INSTRUCTIONS, CREDITS, HIGHSCORE, EXIT; Start ends the intro.
intro() { echo "0 -"; }
menu() { at=5; taps START; lead=$at; }
instructions() { at=5; taps START DOWN DOWN DOWN CROSS; lead=$at; }
credits() { at=5; taps START DOWN DOWN DOWN DOWN CROSS; lead=$at; }

# After a game over, Cross leaves the SORRY screen, Down ends a name entry, and Cross on START begins the next game.
# Down is tapped together with Left or Right: the menu ignores two buttons at once, a game takes both.
game_over_ways() {
  if [ $(($1 % 2)) -eq 0 ]; then quick DOWN+LEFT; else quick DOWN+RIGHT; fi
}

# CLASSIC: each piece is turned, moved to a column spread over the well and dropped with Up (a row every second
# frame, so a drop takes at most 32 frames).
classic() {
  at=5
  taps START DOWN CROSS CROSS UP CROSS # GAME TYPE, CLASSIC, back on START, start
  lead=$at
  local piece=0 offset i
  while [ "$at" -lt $((lead + frames)) ]; do
    quick CROSS
    [ $((piece % 3)) -eq 0 ] && quick CROSS
    offset=$(((piece * 5) % 14 - 6))
    for ((i = 0; i < ${offset#-}; i++)); do
      if [ "$offset" -lt 0 ]; then quick LEFT; else quick RIGHT; fi
    done
    quick UP
    at=$((at + 34))
    game_over_ways "$piece"
    piece=$((piece + 1))
  done
}

# COLOR: the stick steers the cursor about one ball a step, in changing directions; Cross removes the group under
# it, and now and then Triangle finds a group first (once the score allows it).
color() {
  at=5
  taps START DOWN CROSS DOWN CROSS UP CROSS # GAME TYPE, COLOR, back on START, start
  lead=$at
  local directions=("255 128" "128 255" "0 128" "128 0" "255 255" "0 0" "255 0" "0 255") step=0
  while [ "$at" -lt $((lead + frames)) ]; do
    echo "$at - ${directions[$(((step * 3 + step / 8) % 8))]}"
    at=$((at + 16))
    echo "$at CROSS 128 128"
    echo "$((at + 2)) -"
    at=$((at + 20))
    if [ $((step % 15)) -eq 14 ]; then
      quick TRIANGLE
      quick CROSS
    fi
    game_over_ways "$step"
    step=$((step + 1))
  done
}

