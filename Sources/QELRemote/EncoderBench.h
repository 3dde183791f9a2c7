#pragma once

namespace qel::EncoderBenchmark {

/// Encodes a second and a half of synthetic pictures in real time, decodes the result, and reports both rates
/// on standard output. Blocks, and needs neither a display nor an event loop.
void run(int width, int height, int fps);

}  // namespace qel::EncoderBenchmark
