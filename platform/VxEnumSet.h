// A set of up to eight enumeration values, stored in one byte: the member
// with ordinal n is bit n. Used for every option set of the component and for
// the font styles.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vexolin {

template <class E>
class TEnumSet {
public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= Bit(m);
  }
  static constexpr TEnumSet FromByte(std::uint8_t bits) {
    TEnumSet s;
    s.bits_ = bits;
    return s;
  }

  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr void Include(E m) { bits_ |= Bit(m); }
  constexpr void Exclude(E m) { bits_ &= static_cast<std::uint8_t>(~Bit(m)); }
  constexpr void Set(E m, bool on) { on ? Include(m) : Exclude(m); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint8_t ToByte() const { return bits_; }

  constexpr TEnumSet operator+(TEnumSet o) const { return FromByte(bits_ | o.bits_); }
  constexpr TEnumSet operator-(TEnumSet o) const { return FromByte(bits_ & ~o.bits_); }
  constexpr TEnumSet operator*(TEnumSet o) const { return FromByte(bits_ & o.bits_); }
  constexpr bool operator==(const TEnumSet&) const = default;

private:
  static constexpr std::uint8_t Bit(E m) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(m)); }
  std::uint8_t bits_ = 0;
};

}  // namespace vexolin
