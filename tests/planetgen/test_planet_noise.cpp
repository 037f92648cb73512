#include "planetgen/gradient_noise.h"
#include "planetgen/noise_image.h"
#include "planetgen/seeded_random.h"
#include "planetgen/simplex_noise.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {
NoiseSettings settings(std::int64_t seed, int octaves, NoiseSettings::Fractal fractal = NoiseSettings::FBM, double frequency = 1.0)
{
    NoiseSettings s;
    s.seed = seed;
    s.octaves = octaves;
    s.fractal = fractal;
    s.frequency = frequency;
    return s;
}

struct Range {
    double low = 1e9;
    double high = -1e9;
    void add(double v)
    {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};
}

class TestPlanetNoise : public QObject {
    Q_OBJECT

private slots:
    void random_streams_repeat_by_seed();
    void random_distributions();
    void gradient_noise_shape();
    void simplex_noise_shape();
    void noise_values_are_pinned();
    void tileable_image();
};

void TestPlanetNoise::random_streams_repeat_by_seed()
{
    SeededRandom a(909), b(909), c(910);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = a.uniform(-2.0, 3.0);
        QCOMPARE(x, b.uniform(-2.0, 3.0));
        differs = differs || x != c.uniform(-2.0, 3.0);
    }
    QVERIFY(differs);
    // Negative seeds (a body seed of -1 plus an offset) are ordinary seeds.
    QCOMPARE(SeededRandom(-1).normal(), SeededRandom(-1).normal());
}

void TestPlanetNoise::random_distributions()
{
    SeededRandom random(42);
    const int n = 40000;
    double sum = 0.0, squares = 0.0, uniform_sum = 0.0;
    Range uniform;
    for (int i = 0; i < n; ++i) {
        const double z = random.normal();
        sum += z;
        squares += z * z;
        const double u = random.uniform(0.25, 0.75);
        uniform.add(u);
        uniform_sum += u;
    }
    QVERIFY(std::abs(sum / n) < 0.02);
    QVERIFY(std::abs(std::sqrt(squares / n) - 1.0) < 0.02);
    QVERIFY(uniform.low >= 0.25 && uniform.high <= 0.75);
    QVERIFY(uniform.low < 0.2501 && uniform.high > 0.7499);
    QVERIFY(std::abs(uniform_sum / n - 0.5) < 0.005);
    // A degenerate range gives its one value; a reversed one stays between its ends.
    QCOMPARE(random.uniform(0.6, 0.6), 0.6);
    const double r = random.uniform(1.0, -1.0);
    QVERIFY(r >= -1.0 && r <= 1.0);
    QCOMPARE(random.below(0), 0u);
}

void TestPlanetNoise::gradient_noise_shape()
{
    const GradientNoise one(settings(7, 1));
    // Gradient noise is zero on its lattice points and continuous between them.
    for (int i = -3; i <= 3; ++i)
        QCOMPARE(one.single(i, 2 * i, -i), 0.0);
    QVERIFY(std::abs(one.single(0.5, 0.5, 0.5) - one.single(0.5001, 0.5, 0.5)) < 1e-3);

    for (const auto fractal : {NoiseSettings::FBM, NoiseSettings::RIDGED}) {
        const GradientNoise noise(settings(7, 5, fractal, 1.7));
        const GradientNoise same(settings(7, 5, fractal, 1.7));
        const GradientNoise other(settings(8, 5, fractal, 1.7));
        Range range;
        int differs = 0;
        for (int i = 0; i < 4000; ++i) {
            const double x = std::sin(i * 0.37) * 3.0, y = std::cos(i * 0.11) * 3.0, z = i * 0.003;
            const double v = noise.sample(x, y, z);
            range.add(v);
            QCOMPARE(v, same.sample(x, y, z));
            differs += v != other.sample(x, y, z);
        }
        QVERIFY(range.low >= -1.0 && range.high <= 1.0);
        QVERIFY(range.high - range.low > 0.8);
        QVERIFY(differs > 3900);
    }
    // Far-away and non-finite points neither crash nor leave the range.
    const GradientNoise noise(settings(1, 3));
    QVERIFY(std::abs(noise.sample(1e300, -1e300, 3.5)) <= 1.0);
    QCOMPARE(noise.sample(NAN, 0.0, 0.0), 0.0);
    // The lattice repeats every 256 cells, both where cells are cast directly and where they
    // are wrapped from far out (on each side of 2^30), for positive and negative cells.
    for (const double far : {768.0, -1280.0, 1073741824.0 - 256.0, 1073741824.0, -4294967296.0, 1099511627776.0})
        QCOMPARE(one.single(far + 0.25, -3.5 - far, 0.75), one.single(0.25, -3.5, 0.75));
}

void TestPlanetNoise::simplex_noise_shape()
{
    const SimplexNoise noise(settings(3, 1));
    const SimplexNoise other(settings(4, 1));
    Range range;
    int differs = 0;
    for (int i = 0; i < 20000; ++i) {
        const double x = (i % 200) * 0.173, y = (i / 200) * 0.173;
        const double v = noise.sample(x, y);
        range.add(v);
        differs += v != other.sample(x, y);
    }
    QVERIFY2(range.low > -1.05 && range.high < 1.05, qPrintable(QStringLiteral("%1 %2").arg(range.low).arg(range.high)));
    QVERIFY(range.high > 0.6 && range.low < -0.6);
    QVERIFY(differs > 19000);
    QVERIFY(std::abs(noise.sample(2.3, 4.1) - noise.sample(2.3001, 4.1)) < 1e-3);

    const SimplexNoise fractal(settings(3, 4, NoiseSettings::FBM, 0.05));
    Range sum;
    for (int i = 0; i < 5000; ++i)
        sum.add(fractal.sample(i * 0.9, i * 0.31));
    QVERIFY(sum.low >= -1.05 && sum.high <= 1.05);
    QCOMPARE(fractal.sample(INFINITY, 1.0), 0.0);
    // Finite points so far out that the skew overflows give a finite value too.
    const double huge = std::numeric_limits<double>::max();
    for (const auto& [x, y] : {std::pair {1.5e308, 1.5e308}, std::pair {-1.5e308, -1.5e308}, std::pair {huge, 1.0},
                               std::pair {1.5e308, -1.5e308}, std::pair {1e300, 1e300}}) {
        QVERIFY2(std::isfinite(noise.sample(x, y)), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        QVERIFY2(std::isfinite(fractal.sample(x, y)), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }
    // Each octave takes the next seed, which wraps at the top of the range.
    const SimplexNoise top(settings(std::numeric_limits<std::int64_t>::max(), 3));
    QCOMPARE(top.sample(2.3, 4.1), SimplexNoise(settings(std::numeric_limits<std::int64_t>::max(), 3)).sample(2.3, 4.1));
}

void TestPlanetNoise::noise_values_are_pinned()
{
    // Saved looks depend on these staying put on every build.
    QVERIFY(SeededRandom(404).uniform(0.0, 1.0) == 0.035232315546654236);
    QVERIFY(SeededRandom(909).normal() == -0.32581862727827871);
    QVERIFY(GradientNoise(settings(11, 4, NoiseSettings::FBM, 1.35)).sample(0.3, -0.7, 0.64) == -0.073020590886934814);
    QVERIFY(GradientNoise(settings(11, 5, NoiseSettings::RIDGED, 3.4)).sample(0.3, -0.7, 0.64) == 0.37498130604776003);
    QVERIFY(SimplexNoise(settings(11, 3, NoiseSettings::FBM, 0.02)).sample(17.0, 250.0) == -0.2758134358500256);
}

void TestPlanetNoise::tileable_image()
{
    const int size = 96;
    const SimplexNoise noise(settings(5, 3, NoiseSettings::FBM, 0.05));
    const std::vector<float> image = NoiseImage::tileable(noise, size, size, 0.1);
    QCOMPARE(image.size(), std::size_t(size * size));
    QCOMPARE(*std::min_element(image.begin(), image.end()), 0.0f);
    QCOMPARE(*std::max_element(image.begin(), image.end()), 1.0f);
    // Across the wrap the image steps no more than between neighbouring pixels inside it.
    const auto at = [&](int x, int y) { return image[static_cast<std::size_t>(y * size + x)]; };
    double seam = 0.0, inside = 0.0, untiled = 0.0;
    for (int y = 0; y < size; ++y) {
        seam += std::abs(at(size - 1, y) - at(0, y)) + std::abs(at(y, size - 1) - at(y, 0));
        inside += std::abs(at(size / 2, y) - at(size / 2 + 1, y)) + std::abs(at(y, size / 2) - at(y, size / 2 + 1));
    }
    const std::vector<float> plain = NoiseImage::tileable(noise, size, size, 0.0);
    for (int y = 0; y < size; ++y)
        untiled += std::abs(plain[static_cast<std::size_t>(y * size + size - 1)] - plain[static_cast<std::size_t>(y * size)]);
    QVERIFY2(seam < 2.0 * inside, qPrintable(QStringLiteral("%1 %2").arg(seam).arg(inside)));
    QVERIFY(untiled > seam / 2.0);
    QVERIFY(NoiseImage::tileable(noise, 0, 5, 0.1).empty());
}

QTEST_GUILESS_MAIN(TestPlanetNoise)
#include "test_planet_noise.moc"
