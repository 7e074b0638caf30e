// The fast spectrum against the direct 32-bit evaluation, and concurrent use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/fourier.h"
#include "analysis/hrv_indices.h"
#include "tests/analysis/direct_spectrum.h"

namespace velmora {
namespace {

// Takes the generator by reference, so each call carries on its sequence and the fixed seed of the
// caller makes the series repeatable. The wave has a period of about 21 samples (6.28 / 0.3).
std::vector<float> RandomSeries(std::mt19937& random, int n) {
  std::normal_distribution<float> jitter(0.0f, 50.0f);
  std::vector<float> x(static_cast<std::size_t>(n));
  float phase = std::uniform_real_distribution<float>(0.0f, 6.28f)(random);
  for (int i = 0; i < n; ++i) {
    // A breathing-like wave plus noise, as interval series look.
    x[static_cast<std::size_t>(i)] =
        40.0f * std::sin(0.3f * static_cast<float>(i) + phase) + jitter(random);
  }
  return x;
}

TEST(CalcSpectrum, AgreesWithTheDirect32BitTransform) {
  std::mt19937 random(7);
  // Even and odd lengths, powers of two and primes such as 17, 97 and 1999, since a fast transform
  // may take different paths for them.
  for (int n : {2, 3, 4, 5, 16, 17, 97, 300, 512, 1000, 1999}) {
    std::vector<float> fast = RandomSeries(random, n);
    // Copied before the first call, because both transforms change their input in place.
    std::vector<float> direct = fast;
    std::vector<float> p_fast(static_cast<std::size_t>(n / 2), 0.0f);
    std::vector<float> p_direct(p_fast.size(), 0.0f);
    ASSERT_EQ(CalcSpectrum(fast, p_fast), n / 2);
    ASSERT_EQ(testing::DirectSpectrum32(direct, p_direct), n / 2);

    float largest_sample = 0.0f;
    for (int i = 0; i < n; ++i) {
      // Sets the scale for the comparison of samples, so that the tolerance follows the size of
      // the data.
      largest_sample = std::max(largest_sample, std::fabs(direct[static_cast<std::size_t>(i)]));
    }
    for (int i = 0; i < n; ++i) {  // both leave the windowed samples behind
      EXPECT_NEAR(fast[static_cast<std::size_t>(i)], direct[static_cast<std::size_t>(i)],
                  1e-5f * largest_sample)
          << "N=" << n << " n=" << i;
    }
    // The direct sums round every angle n * theta to a float, so their error grows with N.
    const float largest = *std::max_element(p_direct.begin(), p_direct.end());
    const float tolerance = largest * (n <= 300 ? 2e-5f : 2e-4f);
    float total_fast = 0.0f;
    float total_direct = 0.0f;
    for (std::size_t k = 0; k < p_fast.size(); ++k) {
      EXPECT_NEAR(p_fast[k], p_direct[k], tolerance) << "N=" << n << " line " << k;
      total_fast += p_fast[k];
      total_direct += p_direct[k];
    }
    // The small constant keeps the tolerance above zero when the total itself is close to zero.
    EXPECT_NEAR(total_fast, total_direct, 1e-4f * total_direct + 1e-6f) << "N=" << n;
  }
}

TEST(CalcSpectrum, RefusesTooSmallOutputAndHandlesTinySeries) {
  std::vector<float> x = {1.0f, 2.0f, 3.0f, 4.0f};
  std::vector<float> small(1, -1.0f);
  // Four samples need room for two lines and there is only one: the result is 0 and the output
  // keeps its -1.
  EXPECT_EQ(CalcSpectrum(x, small), 0);
  EXPECT_EQ(small[0], -1.0f);
  std::vector<float> one = {5.0f};
  std::vector<float> none;
  EXPECT_EQ(CalcSpectrum(one, none), 0);
  EXPECT_EQ(CalcSpectrum(std::span<float>(), none), 0);
}

TEST(CalcHRVIndices, GivesTheSameListFromSeveralThreadsAtOnce) {
  std::mt19937 random(11);
  std::vector<TRRList> recordings;
  for (int n : {300, 301, 997, 1024, 2500, 4099}) {
    TRRList beats(1);
    for (int i = 0; i < n; ++i) {
      TRRData beat;
      // Each interval is 800 ms with up to 150 either way, in whole milliseconds.
      beat.Rtime = beats.back().Rtime + 800.0f +
                   std::round(std::uniform_real_distribution<float>(-150, 150)(random));
      beats.push_back(beat);
    }
    recordings.push_back(std::move(beats));
  }
  std::vector<std::string> expected(recordings.size());
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    // The reference lists are made on one thread before the others start.
    CalcHRVIndices(recordings[i], expected[i]);
  }
  // One counter per thread, so no lock is needed; they are checked only after all threads have
  // been joined.
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it; the rest outlives the threads
    // through the joins below.
    threads.emplace_back([&, t] {
      std::string result;
      for (int round = 0; round < 10; ++round) {
        // The shift by t has the threads begin on recordings of different lengths, and ten rounds
        // take each thread through all six.
        const std::size_t i = static_cast<std::size_t>(t + round) % recordings.size();
        CalcHRVIndices(recordings[i], result);
        mismatches[static_cast<std::size_t>(t)] += result != expected[i];
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  for (int count : mismatches) {
    EXPECT_EQ(count, 0);
  }
}

}  // namespace
}  // namespace velmora
