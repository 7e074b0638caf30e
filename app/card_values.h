#pragma once

// The participant card as values: every named value of a participant record that the
// card shows or carries along hidden, read and written in one piece.

#include <QString>

#include <array>

namespace velmora {

struct TPatientCardValues {
  QString Name;  // the identifier, also the name part of the folder
  QString Surname;
  QString Age;
  QString Address;
  QString Phone;
  QString Education;
  QString Occupation;
  QString Job;
  QString Gender;  // "M", "W" or empty
  QString Antro1;  // height, cm
  QString Antro2;  // the four hidden values: kept, never shown
  QString Antro3_M;
  QString Antro3_W;
  QString Antro4;
  QString Antro5;  // weight, kg

  bool operator==(const TPatientCardValues&) const = default;
};

struct TCardValueName {
  QString TPatientCardValues::*field;
  const char* name;  // value name in the participant record
};

// The record's value names in the order they are saved (the identifier first: it renames
// the folder).
inline constexpr std::array<TCardValueName, 15> kCardValueNames{{
    {&TPatientCardValues::Name, "Name"},
    {&TPatientCardValues::Surname, "Surname"},
    {&TPatientCardValues::Age, "Age"},
    {&TPatientCardValues::Address, "Address"},
    {&TPatientCardValues::Phone, "Phone"},
    {&TPatientCardValues::Education, "Education"},
    {&TPatientCardValues::Occupation, "Occupation"},
    {&TPatientCardValues::Job, "Job"},
    {&TPatientCardValues::Gender, "Gender"},
    {&TPatientCardValues::Antro1, "Antro1"},
    {&TPatientCardValues::Antro2, "Antro2"},
    {&TPatientCardValues::Antro3_M, "Antro3_M"},
    {&TPatientCardValues::Antro3_W, "Antro3_W"},
    {&TPatientCardValues::Antro4, "Antro4"},
    {&TPatientCardValues::Antro5, "Antro5"},
}};

}  // namespace velmora
