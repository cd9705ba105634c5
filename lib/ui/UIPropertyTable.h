#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/UIBaseObject.h"
#include "ui/UIUtils.h"
#include "ui/styles/UIStyle.h"
#include "ui/widgets/UIReferenceProperty.h"

// A class's built-in properties as one list: each row names a property once
// and says how its text is read into the object and written back out, so the
// names the class lists, the ones it sets and the ones it reports cannot
// drift apart.  A row without a setter only lists its name: its text is kept
// by the base object as stored text.
template <class T>
struct UIPropertyRow {
    std::string_view name;
    // The value's text parsed into the object; false refuses it (the object
    // unchanged).  Null: the base object keeps the text.
    bool (*set)(T& object, std::string_view name, const std::u16string& value) = nullptr;
    // The value's text; false when there is nothing to report here (the
    // caller then asks its base).  Null: the base object reports it.
    bool (*get)(const T& object, std::u16string& out) = nullptr;
    // False for a name the class takes and reports but does not list.
    bool listed = true;
};

template <class T>
class UIPropertyTable {
public:
    UIPropertyTable(std::initializer_list<UIPropertyRow<T>> rows) : mRows(rows) {
        for (size_t i = 0; i < mRows.size(); ++i) {
            mIndex.Add(mRows[i].name, static_cast<uint32_t>(i));  // the first row of a name wins
        }
    }

    // The first row of the name, compared without regard to A-Z case.
    const UIPropertyRow<T>* Find(std::string_view name) const {
        const uint32_t found = mIndex.Find(name);
        return found != UINameIndex::kNone ? &mRows[found] : nullptr;
    }

    void AddNames(UIPropertyNameSet& names) const {
        for (const UIPropertyRow<T>& row : mRows) {
            if (row.listed) {
                names.emplace(row.name);
            }
        }
    }

    // The row's answer; nullopt when no row of the name parses it, so the
    // caller's base takes the name.
    std::optional<bool> Set(T& object, std::string_view name, const std::u16string& value) const {
        const UIPropertyRow<T>* row = Find(name);
        if (row == nullptr || row->set == nullptr) {
            return std::nullopt;
        }
        return row->set(object, name, value);
    }

    // True when a row of the name wrote the value's text.
    bool Get(const T& object, std::string_view name, std::u16string& out) const {
        const UIPropertyRow<T>* row = Find(name);
        return row != nullptr && row->get != nullptr && row->get(object, out);
    }

private:
    std::vector<UIPropertyRow<T>> mRows;
    UINameIndex mIndex;
};

// The three property operations of a class whose built-in properties are the
// table Derived::Properties() returns: its names are listed and handled
// first, every other name goes to Base.  A class with more to do (a property
// that acts on another) overrides again and calls these.
template <class Derived, class Base>
class UIWithProperties : public Base {
public:
    using Base::Base;

    void GetPropertyNames(UIPropertyNameSet& names) const override {
        Derived::Properties().AddNames(names);
        Base::GetPropertyNames(names);
    }

    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override {
        if (const std::optional<bool> taken =
                Derived::Properties().Set(static_cast<Derived&>(*this), name, value)) {
            return *taken;
        }
        return Base::SetProperty(name, value);
    }

    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override {
        return Derived::Properties().Get(static_cast<const Derived&>(*this), name, out) ||
               Base::GetProperty(name, out);
    }
};

// The usual rows.  Each takes the member (or accessors) as a template
// argument, so a row is two plain functions and the table needs no storage
// per object.
namespace UIProperty {

template <class M>
struct MemberTraits;
template <class C, class V>
struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};
template <auto Member>
using ClassOf = typename MemberTraits<decltype(Member)>::Class;

// Format's answer; a formatter that returns nothing always writes.
template <auto Format, class V>
bool FormatInto(const V& value, std::u16string& out) {
    if constexpr (std::is_void_v<decltype(Format(value, out))>) {
        Format(value, out);
        return true;
    } else {
        return Format(value, out);
    }
}

// A member read by Parse and written by Format (UIUtils' conversions).
template <auto Member, auto Parse, auto Format, class C = ClassOf<Member>>
UIPropertyRow<C> Field(std::string_view name) {
    return {name,
            [](C& object, std::string_view, const std::u16string& value) {
                return Parse(value, object.*Member);
            },
            [](const C& object, std::u16string& out) {
                return FormatInto<Format>(object.*Member, out);
            }};
}

// A value that goes through the class's own getter and setter (a change that
// acts on more than its member).  The text is parsed over the current value.
template <auto Getter, auto Setter, auto Parse, auto Format, class C = ClassOf<Getter>>
UIPropertyRow<C> Accessor(std::string_view name) {
    return {name,
            [](C& object, std::string_view, const std::u16string& value) {
                auto parsed = std::remove_cvref_t<decltype((object.*Getter)())>((object.*Getter)());
                if (!Parse(value, parsed)) {
                    return false;
                }
                (object.*Setter)(parsed);
                return true;
            },
            [](const C& object, std::u16string& out) {
                return FormatInto<Format>((object.*Getter)(), out);
            }};
}

template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Boolean(std::string_view name) {
    return Field<Member, &UIUtils::ParseBoolean, &UIUtils::FormatBoolean, C>(name);
}
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Long(std::string_view name) {
    return Field<Member, &UIUtils::ParseLong, &UIUtils::FormatLong, C>(name);
}
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Integer(std::string_view name) {
    return Field<Member, &UIUtils::ParseInteger, &UIUtils::FormatInteger, C>(name);
}
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Float(std::string_view name) {
    return Field<Member, &UIUtils::ParseFloat, &UIUtils::FormatFloat, C>(name);
}
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Point(std::string_view name) {
    return Field<Member, &UIUtils::ParsePoint, &UIUtils::FormatPoint, C>(name);
}
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> FloatPair(std::string_view name) {
    return Field<Member, &UIUtils::ParseFloatPair, &UIUtils::FormatFloatPair, C>(name);
}
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Rect(std::string_view name) {
    return Field<Member, &UIUtils::ParseRect, &UIUtils::FormatRect, C>(name);
}
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Color(std::string_view name) {
    return Field<Member, &UIUtils::ParseColor, &UIUtils::FormatColor, C>(name);
}
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Orientation(std::string_view name) {
    return Field<Member, &UIUtils::ParseOrientation, &UIUtils::FormatOrientation, C>(name);
}

// Text kept as it is given.
template <auto Member, class C = ClassOf<Member>>
UIPropertyRow<C> Text(std::string_view name) {
    return {name,
            [](C& object, std::string_view, const std::u16string& value) {
                object.*Member = value;
                return true;
            },
            [](const C& object, std::u16string& out) {
                out = object.*Member;
                return true;
            }};
}

// A listed name whose text the base object keeps.
template <class C>
UIPropertyRow<C> Stored(std::string_view name) {
    return {name, nullptr, nullptr};
}

// The row, taken and reported but left out of the class's listed names.
template <class C>
UIPropertyRow<C> Unlisted(UIPropertyRow<C> row) {
    row.listed = false;
    return row;
}

// One entry of a fixed array member (a value per state or per part), read
// by Parse and written by Format.
template <auto Array, size_t Index, auto Parse, auto Format, class C = ClassOf<Array>>
UIPropertyRow<C> FieldAt(std::string_view name) {
    return {name,
            [](C& object, std::string_view, const std::u16string& value) {
                return Parse(value, (object.*Array)[Index]);
            },
            [](const C& object, std::u16string& out) {
                return FormatInto<Format>((object.*Array)[Index], out);
            }};
}

// One entry of a fixed array member of references (an image per part, a
// style per state), by Reference's rules.
template <auto Array, size_t Index, int32_t TypeId, class C = ClassOf<Array>>
UIPropertyRow<C> ReferenceAt(std::string_view name) {
    return {name,
            [](C& object, std::string_view propertyName, const std::u16string& value) {
                return UIStyleReference::Set(object, propertyName, value, TypeId,
                                             (object.*Array)[Index]);
            },
            [](const C& object, std::u16string& out) {
                return UIStyleReference::Get(object, (object.*Array)[Index].Get(), out);
            }};
}

// A reference to another object by its path, given to the class's setter
// (a member function taking the object's own class, or a captureless
// function of the object and the found object; nullptr: the member itself
// takes the object found).  An empty text clears it and a path that names
// nothing yet is kept as stored text for Link to apply again.  Report writes
// the held object's path, false (the base reports) without one:
// GetReferencePath also declines a target that no path from the owner
// reaches, UIStyleReference::Get reports any held object.
template <auto Member, auto Setter, int32_t TypeId, auto Report = &GetReferencePath,
          class C = ClassOf<Member>>
UIPropertyRow<C> ReferenceThrough(std::string_view name) {
    return {name,
            [](C& object, std::string_view propertyName, const std::u16string& value) {
                bool applied = false;
                if constexpr (std::is_null_pointer_v<decltype(Setter)>) {
                    applied = ApplyReference(
                        object, propertyName, value, TypeId, [&object](UIBaseObject* found) {
                            using Target = std::remove_pointer_t<decltype((object.*Member).Get())>;
                            (object.*Member).Reset(static_cast<Target*>(found));
                        });
                } else if constexpr (std::is_member_function_pointer_v<decltype(Setter)>) {
                    applied = ApplyReference(object, propertyName, value, TypeId, Setter);
                } else {
                    applied =
                        ApplyReference(object, propertyName, value, TypeId,
                                       [&object](UIBaseObject* found) { Setter(object, found); });
                }
                return applied || object.UIBaseObject::SetProperty(propertyName, value);
            },
            [](const C& object, std::u16string& out) {
                return Report(object, (object.*Member).Get(), out);
            }};
}

// A reference as styles name each other: the member takes the object found,
// and any held object is reported.
template <auto Member, int32_t TypeId, class C = ClassOf<Member>>
UIPropertyRow<C> Reference(std::string_view name) {
    return ReferenceThrough<Member, nullptr, TypeId, &UIStyleReference::Get, C>(name);
}

// Text given to the class's setter (which may act on more than the member)
// and reported from the member.
template <auto Member, auto Setter, class C = ClassOf<Member>>
UIPropertyRow<C> TextThrough(std::string_view name) {
    return {name,
            [](C& object, std::string_view, const std::u16string& value) {
                (object.*Setter)(value);
                return true;
            },
            [](const C& object, std::u16string& out) {
                out = object.*Member;
                return true;
            }};
}

// A member whose change makes Flag stale (a cache built from the member is
// built again); the flag is set even when the text does not parse.
template <auto Member, auto Flag, auto Parse, auto Format, class C = ClassOf<Member>>
UIPropertyRow<C> Invalidating(std::string_view name) {
    return {name,
            [](C& object, std::string_view, const std::u16string& value) {
                object.*Flag = true;
                return Parse(value, object.*Member);
            },
            [](const C& object, std::u16string& out) {
                return FormatInto<Format>(object.*Member, out);
            }};
}

// A value set through a setter whose second argument has it tell the
// change (a slider's value set by markup fires as a drag would).
template <auto Getter, auto Setter, auto Parse, auto Format, class C = ClassOf<Getter>>
UIPropertyRow<C> Notifying(std::string_view name) {
    return {name,
            [](C& object, std::string_view, const std::u16string& value) {
                std::remove_cvref_t<decltype((object.*Getter)())> parsed{};
                if (!Parse(value, parsed)) {
                    return false;
                }
                (object.*Setter)(parsed, true);
                return true;
            },
            [](const C& object, std::u16string& out) {
                return FormatInto<Format>((object.*Getter)(), out);
            }};
}

}  // namespace UIProperty
