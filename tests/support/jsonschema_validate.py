"""Validates content files against a JSON Schema (draft 2020-12) with python-jsonschema, as an
editor plug-in or a CI step would: prints one JSON line per file with every error found.
Exit 0 when all files are valid, 1 when one is not, 2 when the schema itself is invalid.
Usage: python3 jsonschema_validate.py SCHEMA FILE...
"""
import json
import sys

import jsonschema


def main(schema_file, files):
    with open(schema_file, encoding="utf-8") as f:
        schema = json.load(f)
    try:
        jsonschema.Draft202012Validator.check_schema(schema)
    except jsonschema.SchemaError as error:
        print(json.dumps({"schemaError": error.message}))
        return 2
    validator = jsonschema.Draft202012Validator(schema)
    invalid = False
    for name in files:
        with open(name, encoding="utf-8") as f:
            errors = [{"path": "/" + "/".join(str(p) for p in e.absolute_path), "message": e.message}
                      for e in validator.iter_errors(json.load(f))]
        invalid = invalid or bool(errors)
        print(json.dumps({"file": name, "errors": errors}))
    return 1 if invalid else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
