// Plays the program's audio ring: stereo 16-bit frames at 44100 Hz in the program's shared memory. The program
// writes blocks of 1024 frames; each quantum of 128 frames taken here moves the read counter on and wakes the
// program's sound thread, which waits for room on that counter.
class KokmeloAudio extends AudioWorkletProcessor {
  constructor() {
    super();
    this.words = null;
    this.port.onmessage = (message) => {
      const { memory, link, ring, ringFrames } = message.data;
      this.words = new Int32Array(memory);
      this.samples = new Int16Array(memory);
      this.written = link / 4 + 4;
      this.read = link / 4 + 5;
      this.playing = link / 4 + 6;
      this.ring = ring / 2;
      this.ringFrames = ringFrames;
    };
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    if (!this.words) return true;
    const read = Atomics.load(this.words, this.read);
    const queued = (Atomics.load(this.words, this.written) - read) | 0;
    const frames = Math.min(queued, left.length);
    for (let i = 0; i < frames; ++i) {
      const at = this.ring + 2 * (((read + i) >>> 0) % this.ringFrames);
      left[i] = this.samples[at] / 32768;
      right[i] = this.samples[at + 1] / 32768;
    }
    left.fill(0, frames);
    right.fill(0, frames);
    if (frames > 0) {
      Atomics.store(this.words, this.read, (read + frames) | 0);
      Atomics.notify(this.words, this.read);
    }
    return true;
  }
}

registerProcessor('kokmelo-audio', KokmeloAudio);
