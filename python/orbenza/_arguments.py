"""One line naming the argument in place of the extension's list of signatures.

A call of the extension with an argument of the wrong type makes pybind11 raise
a TypeError listing every signature and the arguments given. The callables of
orbenza._core are wrapped so that such an error becomes one line in Python's
own manner: "run(): n must be an integer, not str", "Simulation() got an
unexpected keyword argument 'bogus'". Every other error passes unchanged.
"""

import functools
import operator
import re

_INCOMPATIBLE = re.compile(r"^(\w*)\(\): incompatible (?:function|constructor) arguments\. ")
_SIGNATURE = re.compile(r"^\s*1\. (?:[\w.]+)?\((.*)\)(?: -> .*)?$", re.MULTILINE)


def _split_parameters(text):
    """The parameters of a signature text, split at commas outside brackets."""
    parts, depth, start = [], 0, 0
    for k, char in enumerate(text):
        if char in "[(":
            depth += 1
        elif char in "])":
            depth -= 1
        elif char == "," and depth == 0:
            parts.append(text[start:k].strip())
            start = k + 1
    if text[start:].strip():
        parts.append(text[start:].strip())
    return parts


def _parameters(message):
    """[(name, type text, has default, keyword only)] of the first signature."""
    match = _SIGNATURE.search(message)
    if not match:
        return None
    result, keyword_only = [], False
    for part in _split_parameters(match.group(1)):
        if part == "*":
            keyword_only = True
            continue
        name, _, rest = part.partition(":")
        kind, _, default = rest.partition("=")
        result.append((name.strip(), kind.strip(), bool(default), keyword_only))
    return result


def _is_integer(value):
    if isinstance(value, float):
        return False
    try:
        operator.index(value)
    except TypeError:
        return False
    return True


def _is_bool(value):
    return value is None or hasattr(type(value), "__bool__")


_DESCRIPTIONS = {"int": ("an integer", _is_integer), "bool": ("True or False", _is_bool),
                 "str": ("a str", lambda value: isinstance(value, str)),
                 "float": ("a number", lambda value: isinstance(value, (int, float)))}


def _accepts(kind, value):
    """(accepted, what is expected) for a parameter of pybind11's type text `kind`."""
    if kind in _DESCRIPTIONS:
        what, test = _DESCRIPTIONS[kind]
        return test(value), what
    if kind.startswith("orbenza."):
        name = kind.split(".")[-1]
        return type(value).__name__ == name and type(value).__module__ == "orbenza", \
            f"an orbenza.{name}"
    return True, kind  # handle, object and the like take anything


def _one_line(function, kind, message, args, kwargs):
    """The one-line message for a failed call, or None when it cannot be told.
    `kind`: "function", "method" (args[0] is self), "init" (args[0] is the new
    object, not in the signature) or "setter" (args: self, value)."""
    parameters = _parameters(message)
    if parameters is None:
        return None
    if kind == "setter":
        accepted, what = _accepts(parameters[-1][1], args[-1])
        return None if accepted else f"{function} must be {what}, not {type(args[-1]).__name__}"
    shown = f"{function}()"
    if kind != "function":
        args = args[1:]
    if kind == "method" and parameters and parameters[0][0] in ("self", "arg0"):
        parameters = parameters[1:]
    positional = [p for p in parameters if not p[3]]
    if len(args) > len(positional):
        count = len(positional)
        return (f"{shown} takes {count} positional argument{'s' if count != 1 else ''} "
                f"but {len(args)} {'were' if len(args) != 1 else 'was'} given")
    names = {p[0] for p in parameters}
    for name in kwargs:
        if name not in names:
            return f"{shown} got an unexpected keyword argument {name!r}"
    given = dict(zip((p[0] for p in positional), args))
    for name, value in kwargs.items():
        if name in given:
            return f"{shown} got multiple values for argument {name!r}"
        given[name] = value
    for name, kind, has_default, _ in parameters:
        if name not in given:
            if not has_default:
                return f"{shown} missing required argument {name!r}"
            continue
        accepted, what = _accepts(kind, given[name])
        if not accepted:
            return f"{shown}: {name} must be {what}, not {type(given[name]).__name__}"
    return None


def _wrap(callable_, shown, kind):
    @functools.wraps(callable_)
    def call(*args, **kwargs):
        try:
            return callable_(*args, **kwargs)
        except TypeError as error:
            message = str(error)
            if not _INCOMPATIBLE.match(message):
                raise
            line = _one_line(shown, kind, message, args, kwargs)
            if line is None:
                raise
        raise TypeError(line) from None
    return call


def install(module, classes, functions):
    """Wraps the module's `functions`, and the methods, static methods and
    property setters of `classes`."""
    for name in functions:
        setattr(module, name, _wrap(getattr(module, name), name, "function"))
    for cls in classes:
        for name, member in list(vars(cls).items()):
            if name == "__init__":
                setattr(cls, name, _wrap(member, cls.__name__, "init"))
            elif name.startswith("__"):
                continue
            elif isinstance(member, staticmethod):
                setattr(cls, name, staticmethod(
                    _wrap(member.__func__, f"{cls.__name__}.{name}", "function")))
            elif isinstance(member, property):
                if member.fset is not None:
                    setattr(cls, name, property(member.fget, _wrap(member.fset, name, "setter"),
                                                None, member.__doc__))
            elif callable(member):
                setattr(cls, name, _wrap(member, name, "method"))
