#pragma once

// The participant as the participant's "Info.txt" holds him: every named value the card
// shows or carries along hidden, and the one table that ties each field to its key. The
// card, the review, the reports and the exports all read this record once it is saved.

#include <QString>

#include <array>
#include <functional>

namespace velmora {

struct TParticipantRecord {
  QString Identifier;  // "Name": also the name part of the folder
  QString Surname;
  QString Age;  // as typed
  QString Address;
  QString Phone;
  QString Education;
  QString Occupation;
  QString Workplace;
  QString Gender;  // "M", "W" or empty
  QString Height;  // cm, as stored
  // Four anthropometric values no window shows; kept so that a save loses nothing.
  QString Antro2;
  QString Antro3Men;
  QString Antro3Women;
  QString Antro4;
  QString Weight;  // kg, as stored

  // The stored numbers; 0 when absent or not a whole number.
  int HeightCm() const;
  int WeightKg() const;

  bool operator==(const TParticipantRecord&) const = default;
};

struct TParticipantKey {
  QString TParticipantRecord::*field;
  const char* name;  // value name in "Info.txt"
};

// The record's keys in the order they are saved (the identifier first: it renames the
// folder).
inline constexpr std::array<TParticipantKey, 15> kParticipantKeys{{
    {&TParticipantRecord::Identifier, "Name"},
    {&TParticipantRecord::Surname, "Surname"},
    {&TParticipantRecord::Age, "Age"},
    {&TParticipantRecord::Address, "Address"},
    {&TParticipantRecord::Phone, "Phone"},
    {&TParticipantRecord::Education, "Education"},
    {&TParticipantRecord::Occupation, "Occupation"},
    {&TParticipantRecord::Workplace, "Job"},
    {&TParticipantRecord::Gender, "Gender"},
    {&TParticipantRecord::Height, "Antro1"},
    {&TParticipantRecord::Antro2, "Antro2"},
    {&TParticipantRecord::Antro3Men, "Antro3_M"},
    {&TParticipantRecord::Antro3Women, "Antro3_W"},
    {&TParticipantRecord::Antro4, "Antro4"},
    {&TParticipantRecord::Weight, "Antro5"},
}};

// The record from a reader of named values (a record set, the lines of an "Info.txt");
// a value the reader does not know stays empty.
TParticipantRecord ReadParticipantRecord(const std::function<QString(const QString& key)>& value);

}  // namespace velmora
