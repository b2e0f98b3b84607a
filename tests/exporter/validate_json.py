"""Checks JSON documents against a JSON Schema (draft 2020-12) with the validator of
Debian's python3-jsonschema:  validate_json.py SCHEMA DOCUMENT...
Prints each violation; ends with 1 when a document breaks the schema, 2 when the schema
itself is not a valid draft 2020-12 schema."""
import json
import sys

import jsonschema


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        schema = json.load(file)
    try:
        jsonschema.Draft202012Validator.check_schema(schema)
    except jsonschema.SchemaError as error:
        print(f"schema: {error.message}")
        return 2
    validator = jsonschema.Draft202012Validator(
        schema, format_checker=jsonschema.Draft202012Validator.FORMAT_CHECKER)
    status = 0
    for name in sys.argv[2:]:
        with open(name, encoding="utf-8") as file:
            document = json.load(file)
        for error in validator.iter_errors(document):
            print(f"{name}: {'/'.join(str(p) for p in error.absolute_path)}: {error.message}")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
