// Step 2 trusts the work file only after its magic, version and CRC check out, and still reads
// it with bounds checks, so a damaged file is refused instead of read past its end.
#include "engine/WorkFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#if __has_include(<sys/platform/x86.h>)
#if defined(__clang__) && !defined(_Bool)
// The C library's header declares its two tests as returning C's _Bool, a word that clang's C++
// does not know (GCC takes it as an extension): the same byte as bool.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif
#endif

#include "engine/Messages.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'T', 'L', 'M', 'O', 'W', 'R', 'K', '1'};

// Values are stored by whole words; the file is little-endian whatever the host.
inline uint32_t Little(uint32_t u) {
  if constexpr (std::endian::native != std::endian::little) return __builtin_bswap32(u);
  return u;
}
inline uint64_t Little(uint64_t u) {
  if constexpr (std::endian::native != std::endian::little) return __builtin_bswap64(u);
  return u;
}

// The bytes go into a buffer grown by doubling and cut to size at the end: fixed-size copies
// that the compiler turns into single stores.
class Writer {
 public:
  explicit Writer(size_t expected) : out_(expected, '\0') {}
  void U32(uint32_t v) { Put(Little(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F64(double v) { Put(Little(std::bit_cast<uint64_t>(v))); }
  // A run of doubles in one copy where the host order is the file's.
  void F64s(const std::vector<double>& v) {
    if constexpr (std::endian::native == std::endian::little) {
      Bytes(v.data(), v.size() * sizeof(double));
    } else {
      for (double x : v) F64(x);
    }
  }
  void Str(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Bytes(const void* b, size_t n) {
    Room(n);
    std::memcpy(out_.data() + size_, b, n);
    size_ += n;
  }
  std::string_view Written() const { return std::string_view(out_).substr(0, size_); }
  std::string Take() {
    out_.resize(size_);
    return std::move(out_);
  }

 private:
  template <class U>
  void Put(U u) {
    Room(sizeof u);
    std::memcpy(out_.data() + size_, &u, sizeof u);
    size_ += sizeof u;
  }
  void Room(size_t n) {
    if (out_.size() - size_ < n) out_.resize(std::max(2 * out_.size(), size_ + n));
  }
  std::string out_;
  size_t size_ = 0;
};

struct Damaged {};

class ReaderBytes {
 public:
  explicit ReaderBytes(std::string_view b) : b_(b) {}
  uint32_t U32() {
    Need(4);
    uint32_t v;
    std::memcpy(&v, b_.data() + pos_, 4);
    v = Little(v);
    pos_ += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // A count that must fit the bytes left (each element at least `minBytes`).
  int Count(size_t minBytes) {
    const int32_t n = I32();
    if (n < 0 || static_cast<size_t>(n) * minBytes > b_.size() - pos_) throw Damaged{};
    return n;
  }
  double F64() {
    Need(8);
    uint64_t u;
    std::memcpy(&u, b_.data() + pos_, 8);
    u = Little(u);
    pos_ += 8;
    const double v = std::bit_cast<double>(u);
    if (!std::isfinite(v)) throw Damaged{};
    return v;
  }
  std::string Str() {
    const uint32_t n = U32();
    Need(n);
    std::string s(b_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  bool AtEnd() const { return pos_ == b_.size(); }

 private:
  void Need(size_t n) {
    if (b_.size() - pos_ < n) throw Damaged{};
  }
  std::string_view b_;
  size_t pos_ = 0;
};

}  // namespace

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ENGINE_CLMUL __attribute__((target("pclmul,sse4.1")))

ENGINE_CLMUL inline __m128i Load16(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One lane folded 128 bits on by the constants in k, with the next 16 bytes added.
ENGINE_CLMUL inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// The CRC by carry-less multiplication (folding four 16-byte lanes, then Barrett reduction, after
// Intel's "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ"), for processors that
// have it: a tenth of the table's time on the work file. `crc` is the running (inverted) value;
// `len` is a multiple of 16 and at least 64.
ENGINE_CLMUL uint32_t Crc32Folded(uint32_t crc, const unsigned char* buf, size_t len) {
  alignas(16) static const uint64_t k1k2[2] = {0x0154442bd4, 0x01c6e41596};
  alignas(16) static const uint64_t k3k4[2] = {0x01751997d0, 0x00ccaa009e};
  alignas(16) static const uint64_t k5k0[2] = {0x0163cd6124, 0x0000000000};
  alignas(16) static const uint64_t poly[2] = {0x01db710641, 0x01f7011641};
  __m128i x1 = Load16(buf), x2 = Load16(buf + 16), x3 = Load16(buf + 32), x4 = Load16(buf + 48);
  x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
  buf += 64;
  len -= 64;
  for (; len >= 64; buf += 64, len -= 64) {
    x1 = Fold(x1, x0, Load16(buf));
    x2 = Fold(x2, x0, Load16(buf + 16));
    x3 = Fold(x3, x0, Load16(buf + 32));
    x4 = Fold(x4, x0, Load16(buf + 48));
  }
  x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
  x1 = Fold(x1, x0, x2);
  x1 = Fold(x1, x0, x3);
  x1 = Fold(x1, x0, x4);
  for (; len >= 16; buf += 16, len -= 16) x1 = Fold(x1, x0, Load16(buf));
  // 128 bits to 64, then Barrett reduction to 32.
  x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
  x3 = _mm_setr_epi32(~0, 0, ~0, 0);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
  x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, x3), x0, 0x00), x2);
  x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
  x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, x3), x0, 0x10);
  x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, x3), x0, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, x2), 1));
}

bool CanFold() {
#if __has_include(<sys/platform/x86.h>)
  // The C library read the processor's features before any of our code runs; asking the compiler's
  // runtime instead pulls in its own start-up probe, whose CPUID calls cost a virtual machine
  // more than the whole check sum.
  static const bool can = CPU_FEATURE_ACTIVE(PCLMULQDQ) && CPU_FEATURE_ACTIVE(SSE4_1);
#else
  static const bool can = [] {
    __builtin_cpu_init();  // a static program may come here before the library's own start-up code
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  }();
#endif
  return can;
}

#undef ENGINE_CLMUL
#endif

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  // Slicing by eight: table k advances the CRC over a byte followed by k zero bytes, so eight
  // bytes take eight look-ups and no dependent shifts.
  using Tables = std::array<std::array<uint32_t, 256>, 8>;
  static const Tables tables = [] {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (int k = 1; k < 8; ++k) t[k][i] = t[0][t[k - 1][i] & 0xff] ^ (t[k - 1][i] >> 8);
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (n >= 64 && CanFold()) {
    const size_t folded = n & ~size_t{15};
    c = Crc32Folded(c, p, folded);
    p += folded;
    n -= folded;
  }
#endif
  for (; n >= 8; n -= 8, p += 8) {
    const uint32_t lo = c ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    c = tables[7][lo & 0xff] ^ tables[6][(lo >> 8) & 0xff] ^ tables[5][(lo >> 16) & 0xff] ^ tables[4][lo >> 24] ^
        tables[3][p[4]] ^ tables[2][p[5]] ^ tables[1][p[6]] ^ tables[0][p[7]];
  }
  for (; n > 0; --n, ++p) c = tables[0][(c ^ *p) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string EncodeWork(const Problem& p) {
  // Room for everything but long strings, so the buffer seldom grows.
  const size_t expected = 512 + 16 * p.volume.size() + 48 * p.exchanges.size() +
                          64 * (p.boundaryNames.size() + p.loads.size() + p.constants.size());
  Writer w(expected + expected / 4);
  w.Bytes(kMagic, 8);
  w.U32(kWorkFormatVersion);
  w.I32(p.Nosys());
  w.I32(p.noseg);
  w.I32(static_cast<int32_t>(p.exchanges.size()));
  w.I32(p.nobnd);
  w.I32(static_cast<int32_t>(p.loads.size()));
  w.I32(static_cast<int32_t>(p.constants.size()));
  w.I32(p.parameterCount);
  for (const auto& t : p.titles) w.Str(t);
  for (const auto& s : p.substances) w.Str(s);
  for (int r : p.role) w.I32(r);
  w.I32(p.noq1);
  w.I32(p.noq2);
  w.I32(p.noq3);
  w.I32(static_cast<int32_t>(p.estuary.size()));
  for (int s : p.estuary) w.I32(s);
  w.I32(p.marine);
  w.F64s(p.volume);
  w.F64s(p.surface);
  for (const Exchange& e : p.exchanges) {
    w.I32(e.from);
    w.I32(e.to);
    w.F64(e.D);
    w.F64(e.A);
    w.F64(e.F);
    w.F64(e.L1);
    w.F64(e.L2);
  }
  for (int b = 0; b < p.nobnd; ++b) {
    w.Str(p.boundaryNames[b]);
    w.F64s(p.boundaryValues[b]);
  }
  for (const WasteLoad& l : p.loads) {
    w.I32(l.segment);
    w.Str(l.name);
    w.F64s(l.values);
  }
  for (const Constant& c : p.constants) {
    w.Str(c.name);
    w.F64(c.raw);
    w.F64(c.scale);
    w.F64(c.value);
    w.I32(c.line);
    w.I32(c.col);
  }
  w.I32(p.warnings);
  w.U32(Crc32(w.Written()));
  return w.Take();
}

Problem DecodeWork(std::string_view bytes, const std::string& name) {
  auto damaged = [&]() -> EngineError {
    return EngineError(kExitInvalidInput, Text(Msg::WorkDamaged, name));
  };
  if (bytes.size() < 16 || std::memcmp(bytes.data(), kMagic, 8) != 0) throw damaged();
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  ReaderBytes tail(bytes.substr(bytes.size() - 4));
  if (tail.U32() != Crc32(body)) throw damaged();
  try {
    ReaderBytes r(body.substr(8));
    if (r.U32() != kWorkFormatVersion) throw Damaged{};
    Problem p;
    const int nosys = r.Count(4);
    p.noseg = r.Count(16);
    const int noq = r.Count(48);
    p.nobnd = r.Count(4);
    const int nowst = r.Count(8);
    const int nconst = r.Count(32);
    p.parameterCount = r.I32();
    if (nosys != 3 || p.noseg < 1) throw Damaged{};
    for (auto& t : p.titles) t = r.Str();
    for (int i = 0; i < nosys; ++i) p.substances.push_back(r.Str());
    for (int& role : p.role) {
      role = r.I32();
      if (role < 0 || role >= nosys) throw Damaged{};
    }
    if (p.role[0] == p.role[1] || p.role[0] == p.role[2] || p.role[1] == p.role[2]) throw Damaged{};
    p.noq1 = r.I32();
    p.noq2 = r.I32();
    p.noq3 = r.I32();
    const int nest = r.Count(4);
    p.estuary.reserve(nest);
    for (int i = 0; i < nest; ++i) {
      const int s = r.I32();
      if (s < 1 || s > p.noseg) throw Damaged{};
      p.estuary.push_back(s);
    }
    p.marine = r.I32();
    if (p.marine < 1 || p.marine > p.noseg) throw Damaged{};
    p.volume.resize(p.noseg);
    p.surface.resize(p.noseg);
    // Step 1 guarantees what the model divides by; a file that breaks it is not step 1's.
    for (double& v : p.volume)
      if (!((v = r.F64()) > 0)) throw Damaged{};
    for (double& v : p.surface)
      if (!((v = r.F64()) > 0)) throw Damaged{};
    // Counts are checked against the bytes left, so reserving them is bounded by the file.
    p.exchanges.reserve(noq);
    for (int k = 0; k < noq; ++k) {
      Exchange e;
      e.from = r.I32();
      e.to = r.I32();
      e.D = r.F64();
      e.A = r.F64();
      e.F = r.F64();
      e.L1 = r.F64();
      e.L2 = r.F64();
      auto ok = [&](int q) { return (q >= 1 && q <= p.noseg) || (q <= -1 && q >= -p.nobnd); };
      if (!ok(e.from) || !ok(e.to) || e.from == e.to || (e.from < 0 && e.to < 0) || e.D < 0 || e.A < 0 ||
          e.L1 < 0 || e.L2 < 0 || !(e.L1 + e.L2 > 0))
        throw Damaged{};
      p.exchanges.push_back(e);
    }
    p.boundaryNames.resize(p.nobnd);
    p.boundaryValues.assign(p.nobnd, std::vector<double>(nosys));
    for (int b = 0; b < p.nobnd; ++b) {
      p.boundaryNames[b] = r.Str();
      for (double& v : p.boundaryValues[b]) v = r.F64();
    }
    for (int i = 0; i < nowst; ++i) {
      WasteLoad l;
      l.segment = r.I32();
      if (l.segment < 1 || l.segment > p.noseg) throw Damaged{};
      l.name = r.Str();
      l.values.resize(nosys);
      for (double& v : l.values) v = r.F64();
      p.loads.push_back(std::move(l));
    }
    for (int i = 0; i < nconst; ++i) {
      Constant c;
      c.name = r.Str();
      c.raw = r.F64();
      c.scale = r.F64();
      c.value = r.F64();
      c.line = r.I32();
      c.col = r.I32();
      p.constants.push_back(std::move(c));
    }
    p.warnings = r.I32();
    if (!r.AtEnd()) throw Damaged{};
    return p;
  } catch (const Damaged&) {
    throw damaged();
  }
}

}  // namespace engine
