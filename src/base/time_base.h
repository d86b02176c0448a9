// Time values (seconds since 1970, from local calendar texts), the compact
// date-time text AAAAMMJJHHmm, the UTC/local offset of the station clock and
// the length of a month; each conversion also on the clock of a given zone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/time_zone.h"

namespace brumex {

struct JourCalendrier {
  std::int32_t annee, mois, jour;
};

// Start of summer time and of winter time, one row per year from 2000
// (the European rule: last Sunday of March, last Sunday of October).
inline constexpr std::array<JourCalendrier, 26> _debut_heure_ete_depuis_2000 = {{
    {2000, 3, 26}, {2001, 3, 25}, {2002, 3, 31}, {2003, 3, 30}, {2004, 3, 28},
    {2005, 3, 27}, {2006, 3, 26}, {2007, 3, 25}, {2008, 3, 30}, {2009, 3, 29},
    {2010, 3, 28}, {2011, 3, 27}, {2012, 3, 25}, {2013, 3, 31}, {2014, 3, 30},
    {2015, 3, 29}, {2016, 3, 27}, {2017, 3, 26}, {2018, 3, 25}, {2019, 3, 31},
    {2020, 3, 29}, {2021, 3, 28}, {2022, 3, 27}, {2023, 3, 26}, {2024, 3, 31},
    {2025, 3, 30},
}};
inline constexpr std::array<JourCalendrier, 26> _debut_heure_hiver_depuis_2000 = {{
    {2000, 10, 29}, {2001, 10, 28}, {2002, 10, 27}, {2003, 10, 26}, {2004, 10, 31},
    {2005, 10, 30}, {2006, 10, 29}, {2007, 10, 28}, {2008, 10, 26}, {2009, 10, 25},
    {2010, 10, 31}, {2011, 10, 30}, {2012, 10, 28}, {2013, 10, 27}, {2014, 10, 26},
    {2015, 10, 25}, {2016, 10, 30}, {2017, 10, 29}, {2018, 10, 28}, {2019, 10, 27},
    {2020, 10, 25}, {2021, 10, 31}, {2022, 10, 30}, {2023, 10, 29}, {2024, 10, 27},
    {2025, 10, 26},
}};

// First year of the European summer-time rule; earlier years get offset 0.
inline constexpr int kPremiereAnneeRegleEuropeenne = 1996;

// The current time of the computer clock: codes 0, 1, 2, 10 and 11 in UTC,
// any other code in local time as "%Y%m%d%H%M%S".
std::string getUTCsysteme(int code);
// The same for a given instant (so that tests can fix "now").
std::string getUTCsysteme(int code, std::int64_t maintenant);

// Local calendar text AAAAMMJJHHmm to a time value, fields normalised as the
// platform does (hour 24 is the next day's 00:00). Another length: -1, and
// the warning "Warning chaineDateEnDate(<texte>): erreur interne" added to
// `messages` for standard error.
std::int64_t chaineDateEnDate(std::string_view texte, Messages& messages);

// The same from numbers, without building a text (hour 24, day 0 and the
// like are normalised in the same way).
std::int64_t instantLocal(int annee, int mois, int jour, int heure, int minute);

// The local date of t as AAAAMMJJ.
std::string dateEnChaineDate(std::int64_t t);

// Hours to add to UTC to get the station's local time on the local date of
// t: 2 in summer, 1 in winter, by whole days. Before 1996: 0, and one
// warning line for standard error added to `messages` at each call.
int getDecalageUTCloc(std::int64_t t, Messages& messages);

// The offset for a calendar date (same rule, without a time value).
int getDecalageUTClocDate(int annee, int mois, int jour, Messages& messages);

// The same conversions on the station's clock. With the machine's zone they
// are the functions above; with a named zone (or UTC) they follow that
// zone's rules at each instant, whatever TZ says.
std::int64_t instantLocal(const FuseauHoraire& fuseau, int annee, int mois, int jour, int heure,
                          int minute);
std::int64_t chaineDateEnDate(const FuseauHoraire& fuseau, std::string_view texte, Messages& messages);
std::string dateEnChaineDate(const FuseauHoraire& fuseau, std::int64_t t);
// The instant of a UTC calendar time (fields normalised as instantLocal's).
std::int64_t instantUTC(int annee, int mois, int jour, int heure, int minute);
// Codes 0, 1, 2, 10 and 11 stay on UTC; any other code gives the station
// clock.
std::string getUTCsysteme(const FuseauHoraire& fuseau, int code, std::int64_t maintenant);

// Days of the month (1 to 12); 0 for another month or a year before 1980.
int dernierJourDuMois(int annee, int mois);

// Day of the month of the last Sunday of that month (Gregorian calendar).
int dernierDimancheDuMois(int annee, int mois);

}  // namespace brumex
