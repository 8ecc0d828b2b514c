#pragma once
// The music's instruments, synthesised here. A tuned instrument is one looped cycle of its wave per range of
// octaves, each holding only the harmonics that stay well below the output's limit at the top of its range, so
// high notes do not alias. Each instrument takes its place in the stereo picture, 0 left .. 128 middle .. 255
// right; how loud it plays is each note's volume, given in the song. The drums are short one-shot recordings at modest
// rates. Every instrument has a volume envelope and a fadeout that silence a released note within 8 ticks (0.2 s at the
// songs' slowest tempo).
#include "XmFile.h"

// Leads that hold their notes: a pulse wave of the given duty (0.5 is a square; smaller is thinner and brighter),
// and a soft triangle.
XmInstrument pulseLead(const std::string& name, double duty, int panning = 128);
XmInstrument triangleLead(const std::string& name, int panning = 128);
// A pulse that fades while it holds, so that quick notes bounce.
XmInstrument pulsePluck(const std::string& name, double duty, int panning = 128);
// A round, plucked bass (a filtered saw).
XmInstrument bass(const std::string& name, int panning = 128);
// A bell-like pluck that dies away by itself, for arpeggios.
XmInstrument bell(const std::string& name, int panning = 128);
// A soft pulse that swells in and holds, for sustained chord tones.
XmInstrument pad(const std::string& name, int panning = 128);
// A short pulse blip, for fast repeated notes.
XmInstrument blip(const std::string& name, double duty, int panning = 128);

// Drums; each sounds as recorded at note C-4. softness 0 is a punchy kick, 1 a round and muffled one.
XmInstrument kickDrum(const std::string& name, double softness, int panning = 128);
XmInstrument snareDrum(const std::string& name, int panning = 128);
XmInstrument hiHat(const std::string& name, int panning = 128);

constexpr uint8_t kDrumNote = 49;  // C-4
