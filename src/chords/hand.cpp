#include "chords/hand.h"

#include "fretboard/neck.h"
#include "music/tuning.h"
#include "music/voicing.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace fretlore {

namespace {

constexpr int kMostStrings = 7;

// How well a fingering fits the way players hold a shape; the lowest wins. The weights are in
// "frets a finger stands off its place".
constexpr double kFingerBelowItsFret = 1.2; // a finger lower than one-per-fret asks pulls the hand back
constexpr double kShortIndexBarre = 1.1;    // the index flat over two strings, when two fingers fit as well
constexpr double kLongIndexBarre = 3.5;     // ... over three or more, where free fingers could press them
constexpr double kRingBarre = 1.5;
// Three fingers side by side on one fret cramp the hand where the frets narrow, from the third up.
constexpr double kCrowdedFret = 1.5;
constexpr int kCrowdedFrom = 3;
// The index flat across inner strings turns the hand: a string beyond its end takes the little finger.
constexpr double kPastAPartialBarre = 1.5;
// The middle finger right beside the index, one string up and one fret up, cramps both: players
// reach with the ring finger instead (the D-form's grip).
constexpr double kCrampedMiddle = 1.5;

constexpr double kLittleFingerInTheOpen = 1.5;

using Fingers = std::array<int, kMostStrings>; // by string as given, 0 for none

// The barres of one fingering, at most one a finger: kept without allocating, as the search makes
// thousands of fingerings for a chart.
struct Barres {
    std::array<HandBarre, kHandFingers> items{};
    int count = 0;
    const HandBarre* begin() const { return items.data(); }
    const HandBarre* end() const { return items.data() + count; }
};

struct Press {
    int string = 0;
    int fret = 0;
};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

class Search {
public:
    Search(std::span<const int> frets, int capo) : frets_(frets), capo_(capo)
    {
        strings_ = static_cast<int>(frets.size());
        bool anyOpen = false;
        for (int s = 0; s < strings_; ++s) {
            const int fret = frets[at(s)];
            if (fret > 0) {
                // By fret, then from the lowest string: an insertion keeps the order of equal frets.
                int i = presses_.count++;
                for (; i > 0 && presses_.items[at(i - 1)].fret > fret; --i)
                    presses_.items[at(i)] = presses_.items[at(i - 1)];
                presses_.items[at(i)] = {s, fret};
            }
            if (fret >= 0) {
                lowestSounding_ = lowestSounding_ < 0 ? s : lowestSounding_;
                highestSounding_ = s;
            }
            anyOpen = anyOpen || fret == 0;
        }
        if (presses_.count > 0) {
            // In the open position the hand rests with the index at the first fret.
            open_ = anyOpen && presses_.back().fret <= kOpenPositionTop;
            base_ = open_ ? 1 : presses_.front().fret;
        }
    }

    // The best fingering, left in place of the fingers walked; false when no hand holds the shape.
    bool solve()
    {
        if (presses_.count == 0)
            return true;
        walk(0, 0);
        if (!found_)
            return false;
        assigned_ = best_;
        return true;
    }

    HandFingering fingering() const
    {
        HandFingering result;
        const Fingers fingers = fingersByString();
        result.fingers.assign(fingers.begin(), fingers.begin() + strings_);
        const Barres barres = barresOf();
        result.barres.assign(barres.begin(), barres.end());
        result.cost = costOf(fingers, barres.count);
        return result;
    }

    HandCost cost() const { return costOf(fingersByString(), barresOf().count); }

private:
    // The fretted strings, kept without allocating, as a chart asks the hand of thousands of shapes.
    struct Presses {
        std::array<Press, kMostStrings> items{};
        int count = 0;
        std::size_t size() const { return at(count); }
        const Press& operator[](std::size_t i) const { return items[i]; }
        const Press* begin() const { return items.data(); }
        const Press* end() const { return items.data() + count; }
        const Press& front() const { return items.front(); }
        const Press& back() const { return items[at(count - 1)]; }
    };

    std::span<const int> frets_;
    int capo_ = 0;
    Presses presses_; // by fret, then from the lowest string
    std::array<int, kMostStrings> assigned_{}; // the finger of each press
    std::array<int, kMostStrings> best_{};
    bool found_ = false;
    double bestFit_ = 0;
    int lowestSounding_ = -1;
    int highestSounding_ = -1;
    int strings_ = 0;
    bool open_ = false; // held in the open position
    int base_ = 0;      // the fret of the index where the hand rests
    std::array<int, kHandFingers + 1> fingerFret_{}; // while walking: the fret of each finger placed

    // Fingers never decrease along the presses: a higher fret takes a higher finger, and on one fret
    // a higher string the same finger (a barre) or a higher one. `fit` is what the fingers placed so
    // far stand off their places; every other part of a fingering's fit only adds to it, so a branch
    // already no better than the best fingering found is given up.
    void walk(std::size_t i, double fit)
    {
        if (i == presses_.size()) {
            consider(fit);
            return;
        }
        const int previous = i == 0 ? 0 : assigned_[i - 1];
        const bool sameFret = i > 0 && presses_[i].fret == presses_[i - 1].fret;
        for (int finger = sameFret ? previous : previous + 1; finger <= kHandFingers; ++finger) {
            if (finger == 0)
                continue;
            const bool placed = finger == previous;
            if (placed ? !liesFlatOn(i) : !reaches(finger, presses_[i].fret))
                continue;
            const double placedFit = fit + offItsPlace(presses_[i], finger);
            if (found_ && placedFit >= bestFit_)
                continue;
            assigned_[i] = finger;
            fingerFret_[at(finger)] = presses_[i].fret;
            walk(i + 1, placedFit);
            if (!placed)
                fingerFret_[at(finger)] = 0;
        }
    }

    // The finger of the press before lies flat on to press i, on the same fret: only the index and the
    // ring finger lie flat, and nothing under a barre may sound below it. The ring finger's barre is a
    // row of equal frets with nothing pressed over it, on the shape's highest fret (the A form's row).
    // Asked while walking, so that no fingering with such a barre is made.
    bool liesFlatOn(std::size_t i) const
    {
        const int finger = assigned_[i - 1];
        const int fret = presses_[i].fret;
        if (finger != 1 && finger != 3)
            return false;
        for (int s = presses_[i - 1].string + 1; s < presses_[i].string; ++s)
            if (finger == 3 || frets_[at(s)] < fret)
                return false;
        return finger == 1 || fret == presses_.back().fret;
    }

    // A finger placed at the fret stays within reach of every finger placed before it (all lower).
    bool reaches(int finger, int fret) const
    {
        for (int a = 1; a < finger; ++a) {
            if (fingerFret_[at(a)] == 0)
                continue;
            const int reach = fret - fingerFret_[at(a)];
            if (reach > finger - a + 1)
                return false;
            if (reach == 4 && !(a == 1 && finger == kHandFingers && fingerFret_[1] + capo_ >= kHandWideReachFrom))
                return false;
        }
        return true;
    }

    Fingers fingersByString() const
    {
        Fingers fingers{};
        for (std::size_t i = 0; i < presses_.size(); ++i)
            fingers[at(presses_[i].string)] = assigned_[i];
        return fingers;
    }

    // A finger on two or more presses lies flat from its lowest string to its highest; its presses
    // follow one another, on one fret.
    Barres barresOf() const
    {
        Barres barres;
        for (std::size_t i = 0; i < presses_.size();) {
            std::size_t j = i;
            while (j + 1 < presses_.size() && assigned_[j + 1] == assigned_[i])
                ++j;
            if (j > i)
                barres.items[at(barres.count++)] = {assigned_[i], presses_[i].fret, presses_[i].string,
                                                     presses_[j].string};
            i = j + 1;
        }
        return barres;
    }

    bool holds(const Barres& barres) const
    {
        // Which fingers lie flat, and where, is kept while walking (liesFlatOn); so is their reach.
        for (const HandBarre& barre : barres) {
            // Beyond the ring finger's barre a lower fret is the index barre's, which it lies over: no
            // other finger reaches under it.
            if (barre.finger == 3) {
                const bool indexUnder = std::any_of(barres.begin(), barres.end(), [&](const HandBarre& b) {
                    return b.finger == 1 && b.first <= barre.first && b.last > barre.last;
                });
                for (int s = barre.last + 1; s < strings_; ++s)
                    if (frets_[at(s)] > 0 && frets_[at(s)] < barre.fret && !indexUnder)
                        return false;
            }
        }
        return true;
    }

    // How far the finger pressing p stands off its place, one per fret from where the hand rests.
    double offItsPlace(const Press& p, int finger) const
    {
        const int expected = std::min(kHandFingers, p.fret - base_ + 1);
        const int off = finger - expected;
        return off >= 0 ? off : -off * kFingerBelowItsFret;
    }

    // The fit of a whole fingering, from what its fingers stand off their places (offItsPlace, summed
    // while walking).
    double fitOf(double fit, const Fingers& fingers, const Barres& barres,
                 const std::array<int, kHandFingers + 1>& fret) const
    {
        // In the open position the hand rests with the index at the first fret, and the little
        // finger is the last one called.
        if (open_ && fret[kHandFingers] > 0)
            fit += kLittleFingerInTheOpen;
        for (const HandBarre& barre : barres) {
            if (barre.finger == 1) {
                fit += barre.last - barre.first + 1 <= 2 ? kShortIndexBarre : kLongIndexBarre;
                if (barre.last < highestSounding_)
                    for (int s = barre.last + 1; s < strings_; ++s)
                        if (fingers[at(s)] == 2 || fingers[at(s)] == 3)
                            fit += kPastAPartialBarre;
            } else {
                fit += kRingBarre;
            }
        }
        for (std::size_t i = 0; i < presses_.size();) {
            std::size_t j = i;
            int distinct = 0;
            int last = 0;
            for (; j < presses_.size() && presses_[j].fret == presses_[i].fret; ++j)
                if (assigned_[j] != last) {
                    ++distinct;
                    last = assigned_[j];
                }
            if (distinct >= 3 && presses_[i].fret + capo_ >= kCrowdedFrom)
                fit += kCrowdedFret * (distinct - 2);
            i = j;
        }
        const auto single = [&](int finger) {
            int string = -1;
            for (std::size_t i = 0; i < presses_.size(); ++i)
                if (assigned_[i] == finger) {
                    if (string >= 0)
                        return -1;
                    string = presses_[i].string;
                }
            return string;
        };
        if (const int index = single(1), middle = single(2);
            index >= 0 && middle == index + 1 && fret[2] == fret[1] + 1)
            fit += kCrampedMiddle;
        return fit;
    }

    void consider(double placedFit)
    {
        const Fingers fingers = fingersByString();
        const Barres barres = barresOf();
        if (!holds(barres))
            return;
        const double fit = fitOf(placedFit, fingers, barres, fingerFret_);
        if (!found_ || fit < bestFit_) {
            found_ = true;
            best_ = assigned_;
            bestFit_ = fit;
        }
    }

    HandCost costOf(const Fingers& fingers, int barres) const
    {
        HandCost cost;
        std::array<int, kHandFingers + 1> fret{};
        int lowest = 0;
        int highest = 0;
        for (int s = 0; s < strings_; ++s) {
            const int f = frets_[at(s)];
            if (f <= 0)
                continue;
            fret[at(fingers[at(s)])] = f;
            lowest = lowest == 0 ? f : std::min(lowest, f);
            highest = std::max(highest, f);
        }
        int previous = 0;
        for (int finger = 1; finger <= kHandFingers; ++finger) {
            if (fret[at(finger)] == 0)
                continue;
            ++cost.fingers;
            if (previous > 0)
                cost.stretch += std::max(0, (fret[at(finger)] - fret[at(previous)]) - (finger - previous));
            previous = finger;
        }
        cost.span = highest == 0 ? 0 : highest - lowest + 1;
        cost.barres = barres;
        for (int s = lowestSounding_ + 1; s < highestSounding_; ++s)
            cost.skipped += frets_[at(s)] == kHandMuted ? 1 : 0;
        cost.position = lowest == 0 ? 0 : lowest + capo_;
        return cost;
    }
};

} // namespace

int HandCost::total() const
{
    return 3 * fingers + 2 * std::max(0, span - 1) + 4 * stretch + 2 * barres + 4 * skipped + position / 3;
}

namespace {

Search searchOf(std::span<const int> frets, int capo)
{
    if (frets.size() > kMostStrings)
        throw std::invalid_argument("a hand holds at most " + std::to_string(kMostStrings) + " strings, not " +
                                    std::to_string(frets.size()));
    for (const int fret : frets)
        if (fret < kHandMuted)
            throw std::invalid_argument("fret " + std::to_string(fret) + " below the nut");
    if (capo < 0 || capo > kHighestCapo)
        throw std::out_of_range("capo " + std::to_string(capo) + " outside 0.." + std::to_string(kHighestCapo));
    return Search(frets, capo);
}

} // namespace

std::optional<HandFingering> fingerShape(std::span<const int> frets, int capo)
{
    Search search = searchOf(frets, capo);
    if (!search.solve())
        return std::nullopt;
    return search.fingering();
}

std::optional<HandCost> shapeCost(std::span<const int> frets, int capo)
{
    Search search = searchOf(frets, capo);
    if (!search.solve())
        return std::nullopt;
    return search.cost();
}

std::vector<int> shapeOnNeck(const Voicing& voicing, const Neck& neck)
{
    const FretboardTypeInfo& board = neck.board();
    const Tuning& tuning = neck.tuning();
    for (int string = 1; string <= voicing.stringCount(); ++string) {
        const auto fret = voicing.fret(string);
        if (!fret)
            continue;
        const std::string where = "string " + std::to_string(string);
        if (!board.hasSlot(string))
            throw ShapeError("the voicing plays " + where + ", which the " + std::string(board.caption) +
                             " fretboard lacks");
        if (!tuning.hasString(string))
            throw ShapeError("the voicing plays " + where + ", which the tuning leaves out");
        if (*fret > neck.lastFret())
            throw ShapeError("fret " + std::to_string(*fret) + " on " + where + " lies beyond the last fret (" +
                             std::to_string(neck.lastFret()) + ")");
        if (*fret < neck.firstPlayableFret())
            throw ShapeError("fret " + std::to_string(*fret) + " on " + where + " lies behind the capo at fret " +
                             std::to_string(neck.capo()));
    }
    std::vector<int> frets;
    for (int slot = board.lastSlot; slot >= board.firstSlot; --slot) {
        const auto fret = voicing.fret(slot);
        frets.push_back(fret ? *fret - neck.capo() : kHandMuted);
    }
    return frets;
}

std::optional<HandFingering> fingerVoicing(const Voicing& voicing, const Neck& neck)
{
    const std::vector<int> frets = shapeOnNeck(voicing, neck);
    return fingerShape(frets, neck.capo());
}

} // namespace fretlore
