zip_begin_path
zip_path_point 0 0 10
zip_path_point 10 0 12
zip_path_point 20 5 8
zip_end_path
zip_begin_path
zip_path_point 100 100 0
zip_path_point 140 100 0
zip_is_teleporter TRUE
zip_end_path
zip_begin_path
zip_path_point 5 5 5
zip_end_path
zip_path_point 1 2
zip_begin_path
zip_path_point 3 3 3
zip_path_point 3 3 3
zip_end_path
