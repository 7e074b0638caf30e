#pragma once

// numpy arrays in and out of the binding: inputs are checked once here (a clear Python
// exception names the argument), outputs hand their C++ vector to numpy without a copy.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmora::python {

namespace py = pybind11;

// A 1-d array of numbers as `T`: the caller's array itself when it is already contiguous
// `T`, else one converted copy. TypeError for anything that is not numbers (strings,
// objects, booleans, complex) or not one-dimensional; ValueError for a value that is not
// finite, named by its position.
template <typename T>
py::array_t<T, py::array::c_style> NumberArray(const py::handle& object, const char* name) {
  py::array array = py::array::ensure(object);
  if (!array) {
    throw py::type_error(std::string(name) + ": expected a 1-d array of numbers");
  }
  const char kind = array.dtype().kind();
  if (kind != 'f' && kind != 'i' && kind != 'u') {
    throw py::type_error(std::string(name) + ": expected numbers, got an array of dtype " +
                         py::str(array.dtype()).cast<std::string>());
  }
  if (array.ndim() != 1) {
    throw py::type_error(std::string(name) + ": expected a 1-d array, got " +
                         std::to_string(array.ndim()) + " dimensions");
  }
  auto typed = py::array_t<T, py::array::c_style | py::array::forcecast>::ensure(array);
  if (!typed) {
    throw py::error_already_set();
  }
  const T* data = typed.data();
  for (py::ssize_t i = 0; i < typed.size(); ++i) {
    if (!std::isfinite(data[i])) {
      throw py::value_error(std::string(name) + "[" + std::to_string(i) + "]: not a finite number");
    }
  }
  return typed;
}

template <typename T>
std::span<const T> Values(const py::array_t<T, py::array::c_style>& array) {
  return {array.data(), static_cast<std::size_t>(array.size())};
}

// The vector's own storage as a 1-d numpy array (the array keeps it alive).
template <typename T>
py::array_t<T> ToArray(std::vector<T>&& values) {
  auto* owned = new std::vector<T>(std::move(values));
  py::capsule free(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array_t<T>({static_cast<py::ssize_t>(owned->size())}, {sizeof(T)}, owned->data(),
                        free);
}

// A column of structs as a strided 1-d view of one field: both columns of a record file
// share the decoded records without copying them.
template <typename Field, typename Owner>
py::array_t<Field> FieldView(const std::shared_ptr<std::vector<Owner>>& rows,
                             const Field Owner::*field) {
  auto* keep = new std::shared_ptr<std::vector<Owner>>(rows);
  py::capsule free(keep,
                   [](void* p) { delete static_cast<std::shared_ptr<std::vector<Owner>>*>(p); });
  const Field* first = rows->empty() ? nullptr : &((*rows)[0].*field);
  return py::array_t<Field>({static_cast<py::ssize_t>(rows->size())},
                            {static_cast<py::ssize_t>(sizeof(Owner))}, first, free);
}

}  // namespace velmora::python
